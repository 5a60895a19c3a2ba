#pragma once
// Runs a test on a screen of another size: the test's own program runs it
// again in a child process whose headless screen has that size in device
// pixels (Qt's offscreen platform takes its screens from a configuration
// file; a scale factor the test runs with holds in the child too).

namespace testsupport {

// In the child: true, after checking the screen's size; the test's body goes
// on there. In the test's own process: runs the calling test in the child on
// a Width x Height screen, fails the test when the child did not pass it, and
// gives false, so that the body is skipped here.
bool OnScreenOf(int Width, int Height);

} // namespace testsupport
