#pragma once

#include "VstHost.h"

#include <cstdint>
#include <string>
#include <vector>

/** What a Linux VST 2 host gives a plug-in's editor: a top-level X window whose id goes to
    effEditOpen, effEditIdle at about 30 Hz from the host's thread, and effEditClose. The window
    also takes synthetic mouse input (the XTEST extension, as a real pointer would) and can be
    captured, so that tests and the demo can use and see an editor as a musician does.

    All operations belong to the thread that owns the VstHost. */
class EditorWindow
{
public:
    /** Pixels of a capture, 8-bit RGB, row by row from the top. */
    struct Capture
    {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgb;

        bool empty() const noexcept { return width == 0 || height == 0; }
        /** The pixel at (x, y) as 0xRRGGBB; 0 outside. */
        uint32_t pixel (int x, int y) const noexcept;
    };

    /** Readies Xlib for a host whose plug-ins use X from threads of their own: XInitThreads,
        which must precede every other Xlib call of the process (call this before loading any
        plug-in), an error handler that records X errors instead of ending the process, and the
        atoms a window manager would create, which a bare Xvfb lacks. Returns false without a
        display. Repeated calls return the first answer. */
    static bool prepareDisplay();

    /** X errors seen since the process started (requests a plug-in or this host made that
        the server refused). */
    static int errorCount();

    /** How often idle sends effEditIdle, as hosts do at about 30 Hz. */
    static constexpr int idlePeriodMs = 33;

    explicit EditorWindow (VstHost& host);
    ~EditorWindow();
    EditorWindow (const EditorWindow&) = delete;
    EditorWindow& operator= (const EditorWindow&) = delete;

    /** Whether open asks the editor's size each time, or only when it knows none yet, as a
        host that remembers the size from an earlier opening. JUCE's wrapper builds an editor to
        answer effEditGetRect and builds it anew for effEditOpen. */
    enum class SizeRequest
    {
        ask,
        rememberFromBefore
    };

    /** Asks the editor's size (effEditGetRect), creates and maps a window of that size at the
        screen's top-left corner, opens the editor in it (effEditOpen) and idles it for
        idleMilliseconds (0: no idle call). False with error() set when the plug-in has no
        editor, there is no display or the plug-in refuses. */
    bool open (int idleMilliseconds = idlePeriodMs, SizeRequest sizeRequest = SizeRequest::ask);
    bool isOpen() const noexcept { return window != 0; }
    int width() const noexcept { return windowWidth; }
    int height() const noexcept { return windowHeight; }
    const std::string& error() const noexcept { return errorText; }

    /** Sends effEditIdle about every 33 ms for the given time (at least once). */
    void idle (int milliseconds);
    /** CPU seconds the calling thread has spent inside idle's effEditIdle calls so far: the
        plug-in's share of the host's loop. */
    double idleCallCpuSeconds() const noexcept { return idleCallCpu; }

    /** A left click at (x, y) in the window: pointer moved there, button pressed and released,
        the editor idled between the steps as a host would be between real events. */
    bool click (int x, int y);
    /** Presses at (x1, y1), moves in steps to (x2, y2) and releases there. */
    bool drag (int x1, int y1, int x2, int y2, int steps = 8);

    /** The window's pixels as the screen shows them, the editor's child windows included. */
    Capture capture();

    /** effEditClose, then the window goes. Nothing happens when it is not open. */
    void close();

private:
    bool fail (const std::string& message);
    bool movePointer (int x, int y);
    bool button (bool down);

    VstHost& host;
    unsigned long window = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    std::string errorText;
    double idleCallCpu = 0.0;
};

/** Seconds of CPU the calling thread has used. */
double threadCpuSeconds();

/** Writes a capture as an 8-bit RGB PNG file; false when the file cannot be written. */
bool writePng (const EditorWindow::Capture& capture, const std::string& path);
