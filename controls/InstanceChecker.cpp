#include "controls/InstanceChecker.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>
#include <wx/toplevel.h>

namespace {

// A later start waits this long for the first instance to answer.
constexpr int kAnswerSeconds = 2;

void BringMainWindowToFront() {
    if (!wxTheApp || !wxTheApp->IsGUI()) return;
    auto* main = wxDynamicCast(wxTheApp->GetTopWindow(), wxTopLevelWindow);
    if (!main) return;
    if (main->IsIconized()) main->Iconize(false);
    // A modal dialog in front of the main window is what the user has to answer, so it comes first.
    wxTopLevelWindow* front = main;
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = wxDynamicCast(window, wxDialog);
        if (dialog && dialog->IsModal() && dialog->IsShown()) front = dialog;
    }
    front->Raise();
    if (!front->IsActive()) front->RequestUserAttention(wxUSER_ATTENTION_INFO);
}

class ActivationListener : public wxEventLoopSourceHandler {
public:
    void OnReadWaiting() override { CInstanceChecker::ServeActivationRequests(); }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}
};

// What this process holds as the first instance. It lives as long as the library; the lock goes
// with the process in any case.
struct FirstInstance {
    std::mutex mutex;
    int lockFd = -1;
    int listenFd = -1;
    std::string socketPath;
    ActivationListener listener;
    wxEventLoopSource* source = nullptr;
    std::function<void(const std::string&)> handler;

    ~FirstInstance() {
        delete source;
        if (listenFd >= 0) {
            // Only the lock holder may remove the socket: nobody else can have bound one since.
            unlink(socketPath.c_str());
            close(listenFd);
        }
        if (lockFd >= 0) close(lockFd);
    }
};

FirstInstance& TheFirstInstance() {
    static FirstInstance state;
    return state;
}

std::string ApplicationName() {
    std::string name;
    if (wxTheApp) name = wxTheApp->GetAppName().utf8_string();
    if (name.empty()) name = program_invocation_short_name;
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

bool SocketAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// A non-blocking socket on which later starts knock; -1 when it cannot be made.
int Listen(const std::string& path) {
    sockaddr_un address;
    if (!SocketAddress(path, address)) return -1;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    unlink(path.c_str());  // left by a first instance that crashed
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 8) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

CInstanceChecker::CInstanceChecker() = default;

CInstanceChecker::~CInstanceChecker() {
    if (m_hMapping >= 0) close(m_hMapping);
}

std::string CInstanceChecker::MakeMMFFilename() const { return "CInstanceChecker_MMF_" + ApplicationName(); }

std::string CInstanceChecker::RuntimeFolder() {
    struct stat st;
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && xdg[0] == '/' && stat(xdg, &st) == 0 && S_ISDIR(st.st_mode)) return xdg;
    std::string folder = "/tmp/korvo-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return "";
    // Anyone can make a folder of that name in /tmp first; use it only when it is ours and private.
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077))
        return "";
    return folder;
}

bool CInstanceChecker::PreviousInstanceRunning() {
    if (m_hMapping >= 0) close(m_hMapping);
    m_hMapping = -1;
    std::string folder = RuntimeFolder();
    if (folder.empty()) return false;
    int fd = open((folder + "/" + MakeMMFFilename() + ".lock").c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    // A shared lock is refused only while the first instance holds the exclusive one; two starts
    // looking at the same moment do not disturb each other.
    if (flock(fd, LOCK_SH | LOCK_NB) == 0) {
        flock(fd, LOCK_UN);
        close(fd);
        return false;
    }
    if (errno != EWOULDBLOCK) {
        close(fd);
        return false;
    }
    m_hMapping = fd;
    return true;
}

pid_t CInstanceChecker::ActivatePreviousInstance() { return ActivatePreviousInstance(std::string()); }

void CInstanceChecker::SetMessageHandler(std::function<void(const std::string&)> handler) {
    FirstInstance& self = TheFirstInstance();
    std::lock_guard<std::mutex> guard(self.mutex);
    self.handler = std::move(handler);
}

pid_t CInstanceChecker::ActivatePreviousInstance(const std::string& message) {
    if (m_hMapping < 0 || message.size() > kMaxMessage) return 0;
    close(m_hMapping);
    m_hMapping = -1;

    FirstInstance& self = TheFirstInstance();
    {
        std::lock_guard<std::mutex> guard(self.mutex);
        if (self.lockFd >= 0) {
            // This process is the first instance: nobody else would answer while it waits.
            BringMainWindowToFront();
            if (!message.empty() && self.handler) self.handler(message);
            return getpid();
        }
    }

    std::string folder = RuntimeFolder();
    sockaddr_un address;
    if (folder.empty() || !SocketAddress(folder + "/" + MakeMMFFilename() + ".sock", address)) return 0;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    timeval wait{kAnswerSeconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    pid_t first = 0;
    // The request: the message's length (32 bits) and its bytes, then the first instance's answer.
    const std::uint32_t length = static_cast<std::uint32_t>(message.size());
    std::string request(reinterpret_cast<const char*>(&length), sizeof length);
    request += message;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        std::int64_t answer = 0;
        if (recv(fd, &answer, sizeof answer, MSG_WAITALL) == static_cast<ssize_t>(sizeof answer) && answer > 0)
            first = static_cast<pid_t>(answer);
    }
    close(fd);
    return first;
}

bool CInstanceChecker::TrackFirstInstanceRunning() {
    FirstInstance& self = TheFirstInstance();
    std::lock_guard<std::mutex> guard(self.mutex);
    if (self.lockFd >= 0) return false;  // this process already is the first instance

    std::string folder = RuntimeFolder();
    if (folder.empty()) return true;
    std::string base = folder + "/" + MakeMMFFilename();
    int fd = open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return true;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            close(fd);
            return true;
        }
        if (m_hMapping >= 0) close(m_hMapping);
        m_hMapping = fd;
        return false;
    }
    self.lockFd = fd;

    // The lock file names its holder, for whoever looks.
    std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) == 0 && write(fd, pid.data(), pid.size()) < 0) {
        // Only informative; the lock itself is what counts.
    }

    self.socketPath = base + ".sock";
    self.listenFd = Listen(self.socketPath);
    if (self.listenFd >= 0 && wxTheApp && wxTheApp->IsGUI())
        self.source = wxEventLoopBase::AddSourceForFD(self.listenFd, &self.listener, wxEVENT_SOURCE_INPUT);
    return true;
}

int CInstanceChecker::ServeActivationRequests() {
    FirstInstance& self = TheFirstInstance();
    int served = 0;
    std::vector<std::string> messages;
    std::function<void(const std::string&)> handler;
    {
        std::lock_guard<std::mutex> guard(self.mutex);
        if (self.listenFd < 0) return 0;
        for (;;) {
            int fd = accept4(self.listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EINTR) continue;
                break;
            }
            // The folder is private already; answer only starts of the same user all the same.
            ucred peer{};
            socklen_t size = sizeof peer;
            if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid()) {
                // The later start sends its request at once; wait for it a short while only.
                const int flags = fcntl(fd, F_GETFL);
                fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
                timeval wait{kAnswerSeconds, 0};
                setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
                std::uint32_t length = 0;
                if (recv(fd, &length, sizeof length, MSG_WAITALL) == static_cast<ssize_t>(sizeof length) && length > 0 &&
                    length <= kMaxMessage) {
                    std::string message(length, '\0');
                    if (recv(fd, message.data(), length, MSG_WAITALL) == static_cast<ssize_t>(length))
                        messages.push_back(std::move(message));
                }
                std::int64_t answer = getpid();
                if (send(fd, &answer, sizeof answer, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof answer)) ++served;
            }
            close(fd);
        }
        handler = self.handler;
    }
    if (served > 0) BringMainWindowToFront();
    if (handler)
        for (const std::string& message : messages) handler(message);
    return served;
}
