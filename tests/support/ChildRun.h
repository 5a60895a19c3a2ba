#pragma once
// Runs the calling test again in a child process of the test's own program,
// for tests whose fault would hang or flood the process that meets it (a
// file that blocks when opened, a read without end): in the child the fault
// ends the child, and the test in the parent fails instead of the suite
// hanging.

#include <QProcessEnvironment>

namespace testsupport {

// True in a child started by Run_In_Child (whose Environment held Mark).
bool In_Child(const char* Mark);

// Runs the calling test in a child with Environment (which should hold a
// mark for In_Child), for at most Milliseconds: a child still running then
// is killed. Where no sanitizer runs, Memory_Bytes (0: no bound) bounds the
// child's address space, so that a read without end fails there quickly.
// Fails the calling test when the child hung, crashed or did not pass it.
void Run_In_Child(const QProcessEnvironment& Environment, int Milliseconds, qint64 Memory_Bytes = 0);

} // namespace testsupport
