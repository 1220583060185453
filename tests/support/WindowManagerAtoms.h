#pragma once

#include <dlfcn.h>

#include <initializer_list>

/** Interns the window manager's atoms on the test's bare Xvfb, which has none, for as long as it
    lives. JUCE looks them up "only if they exist" once, when it first opens the display, and then
    uses atom 0, which the server refuses (BadAtom) as soon as a test opens a window. Create it
    before anything in JUCE touches the display. Without a display (or libX11) it does nothing.

    It also keeps libX11 loaded to the end: JUCE unloads it at shutdown, and what Xlib keeps in its
    own globals after a window was opened would then show as leaks at exit. */
class WindowManagerAtoms
{
public:
    WindowManagerAtoms()
    {
        library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
        if (library == nullptr)
            return;
        auto openDisplay = reinterpret_cast<void* (*)(const char*)> (dlsym (library, "XOpenDisplay"));
        auto internAtom =
            reinterpret_cast<unsigned long (*) (void*, const char*, int)> (dlsym (library, "XInternAtom"));
        closeDisplay = reinterpret_cast<int (*) (void*)> (dlsym (library, "XCloseDisplay"));
        if (openDisplay == nullptr || internAtom == nullptr || closeDisplay == nullptr)
            return;
        display = openDisplay (nullptr);
        if (display == nullptr)
            return;
        for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                  "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
                                  "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_SKIP_TASKBAR" })
            internAtom (display, name, 0);
    }

    ~WindowManagerAtoms()
    {
        if (display != nullptr)
            closeDisplay (display);
        if (library != nullptr)
            dlclose (library);
    }

    WindowManagerAtoms (const WindowManagerAtoms&) = delete;
    WindowManagerAtoms& operator= (const WindowManagerAtoms&) = delete;

private:
    void* library = nullptr;
    void* display = nullptr;
    int (*closeDisplay) (void*) = nullptr;
};
