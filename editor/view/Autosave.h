#pragma once
// The autosave of a drawing view: on each tick of its timer a modified document whose copy is due
// (it changed since its last copy was written, CDrawDoc::IsBackupDue) hands its recovery copy to the
// recovery writer, which writes it off the window's thread. A tick that arrives while the document's
// last copy is still being written, or while a tick is handing one over (a timer event dispatched from
// inside it), starts no second write.
#include <functional>

class CAutosave {
public:
    static constexpr int kTimerId = 2024;
    static constexpr int kIntervalMs = 6000;

    // One tick: calls 'write' when a copy is 'due', no write of the document runs ('writing') and no
    // tick is inside 'write'; true when it wrote.
    bool Tick(bool due, bool writing, const std::function<void()>& write) {
        if (m_bSaving || writing || !due) return false;
        m_bSaving = true;
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{m_bSaving};
        write();
        return true;
    }
    bool IsSaving() const { return m_bSaving; }

private:
    bool m_bSaving = false;
};
