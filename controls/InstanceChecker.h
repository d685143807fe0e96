#pragma once
// Lets the editor run as a single instance.
//
// The first instance holds a per-user lock named after the application and listens on a per-user
// socket beside it; a later start finds the lock taken, asks the first instance through the socket
// to bring its main window to the front, and ends. Both files live in the runtime folder:
// $XDG_RUNTIME_DIR, else /tmp/korvo-<uid> (created private; refused when it is not a private folder
// of this user). The lock is flock() on "<name>.lock": taking it is atomic, so of two starts at the
// same moment only one becomes the first instance, and the kernel drops it when the holding
// process ends however it ends, so a crashed first instance never blocks a later start.
//
// Order of use at start-up: construct a checker; when PreviousInstanceRunning(), call
// ActivatePreviousInstance() and end the start; otherwise build the main window, ask
// PreviousInstanceRunning() once more and, when it is still false, TrackFirstInstanceRunning().
// The checker may then go; the lock stays with the process.
#include <functional>
#include <string>
#include <sys/types.h>

class CInstanceChecker {
public:
    CInstanceChecker();
    virtual ~CInstanceChecker();
    CInstanceChecker(const CInstanceChecker&) = delete;
    CInstanceChecker& operator=(const CInstanceChecker&) = delete;

    // True when a first instance runs (another process, or this one after TrackFirstInstanceRunning).
    // The checker then keeps hold of it for ActivatePreviousInstance.
    bool PreviousInstanceRunning();

    // Asks the first instance found by PreviousInstanceRunning to bring its main window (or the modal
    // dialog in front of it) to the front, and lets go of it. Returns the first instance's process
    // id, 0 when the checker holds none or the first instance did not answer within two seconds.
    pid_t ActivatePreviousInstance();
    // The same, handing the first instance a short message (at most kMaxMessage bytes; the editor
    // sends the name of the drawing to open). The first instance passes it to its message handler.
    pid_t ActivatePreviousInstance(const std::string& message);
    static constexpr size_t kMaxMessage = 4096;
    // In the first instance: what is done with a non-empty message of a later start (called on the
    // thread that serves the requests, after the request was answered).
    static void SetMessageHandler(std::function<void(const std::string&)> handler);

    // Makes this process the first instance unless another one is: takes the lock for the life of
    // the process and publishes the application's main window for later starts. True when this
    // process became the first instance, and also when the runtime folder cannot be used, so a
    // start is never refused for want of the check; false when a first instance already runs.
    bool TrackFirstInstanceRunning();

    // In the first instance: answers every request of a later start that is waiting and brings the
    // main window to front; returns the number answered. The GUI main loop calls it by itself; a
    // process without one calls it when it wants to answer.
    static int ServeActivationRequests();

    // The per-user runtime folder, "" when no private one can be had.
    static std::string RuntimeFolder();

protected:
    // "CInstanceChecker_MMF_" followed by the application name.
    std::string MakeMMFFilename() const;

private:
    int m_hMapping = -1;  // lock file of a running first instance, open while held
};
