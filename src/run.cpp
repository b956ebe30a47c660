// The slot of the assembly in progress.
#include "run.h"

#include <new>

// Constructs and destroys the one Run in static storage; a flag records whether the slot is
// occupied.
RunSlot runSlot;

Settings::~Settings() {
  FreeStringList(dirlstp);
  FreeStringList(cmdlinedefines);
}

SymbolState::~SymbolState() { delete[] spareLabelName; }

DirectiveState::~DirectiveState() {
  FreeStringList(ModuleList);
  while (AddressList) {
    MapEntry *const next = AddressList->next;
    delete AddressList;
    AddressList = next;
  }
}

// Appending to a deque moves no existing string, so pointers handed out earlier stay valid.
char *KeepName(const char *name) {
  run.keptNames.emplace_back(name);
  return &run.keptNames.back()[0];
}

Run::~Run() {}

namespace {

bool running = false;  // the slot holds a run

}  // namespace

void BeginRun() {
  EndRun();
  // Without parentheses: Run() would first zero the whole object, its large uninitialised buffers
  // included.
  new (&runSlot.state) Run;
  running = true;
}

void EndRun() {
  if (!running) return;
  running = false;
  run.~Run();
}
