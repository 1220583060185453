#include "EditorWindow.h"

#include <gtest/gtest.h>

#include <cstdio>

// A host whose plug-ins use X from threads of their own readies Xlib before it loads any of them:
// XInitThreads first, then its error handler and the window manager's atoms.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    if (!EditorWindow::prepareDisplay())
    {
        std::fprintf (stderr, "no X display: these tests run on a private Xvfb (tools/with-xvfb.sh)\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
