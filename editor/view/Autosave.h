#pragma once
// The autosave of a drawing view: on each tick of its timer a modified document writes its recovery
// copy. A tick that arrives while a write runs (a timer event dispatched from inside the write) starts
// no second one.
#include <functional>

class CAutosave {
public:
    static constexpr int kTimerId = 2024;
    static constexpr int kIntervalMs = 6000;

    // One tick: calls 'write' when 'modified' and no write runs; true when it wrote.
    bool Tick(bool modified, const std::function<void()>& write) {
        if (m_bSaving || !modified) return false;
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
