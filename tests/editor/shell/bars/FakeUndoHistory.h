#pragma once
// A scripted history for the undo and redo drop-downs: undo moves the newest undo title to the front
// of the redo list, redo the other way; every replay asked for is logged.
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "editor/shell/bars/UndoButton.h"

struct FakeUndoHistory : IUndoHistory {
    std::list<std::string> undo, redo;
    std::vector<std::pair<int, int>> calls;  // (command, count)
    void GetUndoNames(std::list<std::string>& names) const override { names = undo; }
    void GetRedoNames(std::list<std::string>& names) const override { names = redo; }
    int UndoRedoSteps(int command, int count) override {
        calls.emplace_back(command, count);
        auto& from = command == CUndoButton::kUndoCommand ? undo : redo;
        auto& to = command == CUndoButton::kUndoCommand ? redo : undo;
        int done = 0;
        for (; done < count && !from.empty(); ++done) {
            to.push_front(from.front());
            from.pop_front();
        }
        return done;
    }
};
