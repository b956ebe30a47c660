// The slot of the assembly in progress.
#include "run.h"

#include <new>

RunSlot runSlot;

SymbolState::~SymbolState() { delete[] spareLabelName; }

Run::~Run() {}

namespace {

bool running = false;  // the slot holds a run

}  // namespace

void BeginRun() {
  EndRun();
  new (&runSlot.state) Run;
  running = true;
}

void EndRun() {
  if (!running) return;
  running = false;
  run.~Run();
}
