// The single-instance check, with real processes: each start is a forked child.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "controls/InstanceChecker.h"

namespace {

struct NamedChecker : CInstanceChecker {
    using CInstanceChecker::MakeMMFFilename;
};

// What a start reports: 'F' it became the first instance, 'r' it found one running, 'n' it lost
// the race for the lock after looking.
struct Report {
    char result;
    pid_t pid;
};

struct Pipe {
    int read = -1, write = -1;
    Pipe() {
        int fds[2];
        if (pipe(fds) == 0) read = fds[0], write = fds[1];
    }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    void CloseRead() {
        if (read >= 0) close(read);
        read = -1;
    }
    void CloseWrite() {
        if (write >= 0) close(write);
        write = -1;
    }
};

// One start of the program in a child process: it waits at the barrier 'go', runs the check as
// the start-up does, reports, and stays (answering later starts) until 'end' closes or it is killed.
pid_t Start(Pipe& go, Pipe& report, Pipe& end) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    close(go.write);
    close(end.write);
    close(report.read);
    char c;
    while (read(go.read, &c, 1) > 0) {
    }
    CInstanceChecker checker;
    Report r{'n', getpid()};
    if (checker.PreviousInstanceRunning() || checker.PreviousInstanceRunning())
        r.result = 'r';
    else if (checker.TrackFirstInstanceRunning())
        r.result = 'F';
    if (write(report.write, &r, sizeof r) != sizeof r) _exit(2);
    pollfd p{end.read, POLLIN, 0};
    do CInstanceChecker::ServeActivationRequests();
    while (poll(&p, 1, 10) == 0);
    _exit(0);
}

// Runs 'body' in a child process and returns its exit code.
int InChild(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class InstanceCheckerTest : public testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/korvo-checker-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        m_folder = name;
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) m_oldRuntime = old, m_hadRuntime = true;
        setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
    }
    void TearDown() override {
        if (m_hadRuntime)
            setenv("XDG_RUNTIME_DIR", m_oldRuntime.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        if (DIR* dir = opendir(m_folder.c_str())) {
            while (dirent* entry = readdir(dir))
                if (entry->d_name[0] != '.') unlink((m_folder + "/" + entry->d_name).c_str());
            closedir(dir);
        }
        rmdir(m_folder.c_str());
    }

    std::string m_folder;
    std::string m_oldRuntime;
    bool m_hadRuntime = false;
};

}  // namespace

TEST_F(InstanceCheckerTest, NoInstanceRunning) {
    NamedChecker checker;
    EXPECT_EQ(checker.MakeMMFFilename(), "CInstanceChecker_MMF_controls_tests");
    EXPECT_EQ(CInstanceChecker::RuntimeFolder(), m_folder);
    EXPECT_FALSE(checker.PreviousInstanceRunning());
    EXPECT_EQ(checker.ActivatePreviousInstance(), 0);
    EXPECT_EQ(CInstanceChecker::ServeActivationRequests(), 0);
}

// Starts made at the same moment: exactly one becomes the first instance, a later start reaches it,
// and once it is gone (ended or killed) the next start is the first one.
TEST_F(InstanceCheckerTest, SimultaneousStartsMakeExactlyOneFirstInstance) {
    constexpr int kStarts = 5;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Pipe go, report, end;
        std::vector<pid_t> starts;
        for (int i = 0; i < kStarts; ++i) starts.push_back(Start(go, report, end));
        report.CloseWrite();
        go.CloseWrite();  // all starts run now

        int firsts = 0;
        pid_t first = 0;
        Report r;
        for (int i = 0; i < kStarts && read(report.read, &r, sizeof r) == sizeof r; ++i) {
            EXPECT_TRUE(r.result == 'F' || r.result == 'r' || r.result == 'n') << r.result;
            if (r.result == 'F') ++firsts, first = r.pid;
        }
        EXPECT_EQ(firsts, 1);

        CInstanceChecker later;
        EXPECT_TRUE(later.PreviousInstanceRunning());
        EXPECT_EQ(later.ActivatePreviousInstance(), first);
        EXPECT_EQ(later.ActivatePreviousInstance(), 0);  // let go after the first call

        if (round % 2 == 0)
            end.CloseWrite();
        else
            for (pid_t pid : starts) kill(pid, SIGKILL);
        for (pid_t pid : starts) waitpid(pid, nullptr, 0);
        EXPECT_FALSE(later.PreviousInstanceRunning());
    }
    struct stat st;
    EXPECT_EQ(stat((m_folder + "/CInstanceChecker_MMF_controls_tests.lock").c_str(), &st), 0);
}

TEST_F(InstanceCheckerTest, LaterStartHandsItsMessageToTheFirst) {
    Pipe ready, got, end;
    pid_t pid = fork();
    if (pid == 0) {
        ready.CloseRead();
        got.CloseRead();
        end.CloseWrite();
        CInstanceChecker checker;
        if (checker.PreviousInstanceRunning() || !checker.TrackFirstInstanceRunning()) _exit(3);
        CInstanceChecker::SetMessageHandler([&got](const std::string& message) {
            if (write(got.write, message.data(), message.size()) < 0) _exit(4);
            got.CloseWrite();
        });
        char c = 'F';
        if (write(ready.write, &c, 1) != 1) _exit(2);
        pollfd p{end.read, POLLIN, 0};
        do CInstanceChecker::ServeActivationRequests();
        while (poll(&p, 1, 10) == 0);
        _exit(0);
    }
    ready.CloseWrite();
    got.CloseWrite();
    end.CloseRead();
    char c;
    ASSERT_EQ(read(ready.read, &c, 1), 1);

    // Too long a message is not sent at all.
    CInstanceChecker tooLong;
    ASSERT_TRUE(tooLong.PreviousInstanceRunning());
    EXPECT_EQ(tooLong.ActivatePreviousInstance(std::string(CInstanceChecker::kMaxMessage + 1, 'x')), 0);

    const std::string name = "/home/user/\xe7\x94\xbb\xe5\x9b\xbe.vec";
    CInstanceChecker later;
    ASSERT_TRUE(later.PreviousInstanceRunning());
    EXPECT_EQ(later.ActivatePreviousInstance(name), pid);
    std::string message;
    char buf[256];
    for (ssize_t n; (n = read(got.read, buf, sizeof buf)) > 0;) message.append(buf, size_t(n));
    EXPECT_EQ(message, name);
    end.CloseWrite();
    waitpid(pid, nullptr, 0);
}

TEST_F(InstanceCheckerTest, FirstInstanceSeesItselfRunning) {
    int code = InChild([] {
        CInstanceChecker checker;
        if (!checker.TrackFirstInstanceRunning()) return 1;
        if (checker.TrackFirstInstanceRunning()) return 2;  // already the first one
        if (!checker.PreviousInstanceRunning()) return 3;
        if (checker.ActivatePreviousInstance() != getpid()) return 4;
        return 0;
    });
    EXPECT_EQ(code, 0);
}

TEST_F(InstanceCheckerTest, RuntimeFolderFallsBackToAPrivateTmpFolder) {
    std::string fallback = "/tmp/korvo-" + std::to_string(getuid());
    setenv("XDG_RUNTIME_DIR", "relative/path", 1);
    ASSERT_EQ(CInstanceChecker::RuntimeFolder(), fallback);
    unsetenv("XDG_RUNTIME_DIR");
    ASSERT_EQ(CInstanceChecker::RuntimeFolder(), fallback);
    struct stat st;
    ASSERT_EQ(lstat(fallback.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, getuid());

    // A folder others can enter is not used: no lock then, and no start is refused.
    ASSERT_EQ(chmod(fallback.c_str(), 0755), 0);
    EXPECT_EQ(CInstanceChecker::RuntimeFolder(), "");
    int code = InChild([] {
        CInstanceChecker checker;
        return !checker.PreviousInstanceRunning() && checker.TrackFirstInstanceRunning() ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    chmod(fallback.c_str(), 0700);
}
