/*
 * Shows a plug-in's editor in an X window, moves and presses the pointer through the XTest
 * extension, and reads the screen back as 8-bit RGB that writePng can store. One display
 * connection, opened on first use, serves the whole process. open() creates the window and hands
 * its id to the plug-in; idle() then gives the editor its idle calls, and pointer actions end with
 * it so that the editor can react before the next step. close() ends the editor first and its
 * window second.
 */
#include "EditorWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <png.h>

#include <atomic>
#include <ctime>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

namespace
{
constexpr int32_t effEditOpen = 14;
constexpr int32_t effEditClose = 15;
constexpr int32_t effEditIdle = 19;

// Xlib has one error handler per process, so errors on other connections made through the same
// library count here too, from whichever thread they come.
std::atomic<int> xErrors{ 0 };

// Xlib's default handler would end the process on a protocol error; this one only counts it. Xlib
// ignores the returned value.
int recordError (Display*, XErrorEvent*)
{
    ++xErrors;
    return 0;
}

// The host's own connection, kept open for the whole process: Xvfb forgets the atoms that
// clients interned once its last client leaves.
Display* hostDisplay = nullptr;

bool openHostDisplay()
{
    // Atoms a window manager would have created; JUCE looks them up only if they exist and
    // otherwise sends requests with atom 0, which the server refuses.
    static const char* const windowManagerAtoms[] = {
        "WM_PROTOCOLS",
        "WM_TAKE_FOCUS",
        "WM_DELETE_WINDOW",
        "WM_CHANGE_STATE",
        "WM_STATE",
        "_NET_WM_PING",
        "_NET_WM_WINDOW_TYPE",
        "_NET_WM_STATE",
        "_NET_WM_STATE_HIDDEN",
        "_NET_WM_STATE_FULLSCREEN",
        "_NET_FRAME_EXTENTS",
        "_NET_WORKAREA",
        "_MOTIF_WM_HINTS",
        "_NET_WM_ALLOWED_ACTIONS",
        "_NET_WM_WINDOW_TYPE_NORMAL",
        "_NET_WM_WINDOW_TYPE_COMBO",
    };

    ::XInitThreads();
    ::XSetErrorHandler (recordError);
    hostDisplay = ::XOpenDisplay (nullptr);
    if (hostDisplay == nullptr)
        return false;
    // False lets the server create an atom that does not exist yet; the XSync after the loop waits
    // until it has handled the requests.
    for (const char* name : windowManagerAtoms)
        ::XInternAtom (hostDisplay, name, False);
    ::XSync (hostDisplay, False);
    return true;
}

// One 8-bit channel of a pixel from its mask, whatever the visual's layout.
uint8_t channel (unsigned long pixel, unsigned long mask)
{
    // An empty mask has no lowest set bit to find and would make the division below one by 0.
    if (mask == 0)
        return 0;
    const int shift = __builtin_ctzl (mask);
    const unsigned long maximum = mask >> shift;
    // Scales to 0..255 and rounds to nearest. For a five-bit mask 0xF800 the shift is 11 and the
    // maximum 31, so a value of 16 gives (16 * 255 + 15) / 31 = 132.
    return static_cast<uint8_t> ((((pixel & mask) >> shift) * 255 + maximum / 2) / maximum);
}

void sleepMs (int ms)
{
    std::this_thread::sleep_for (std::chrono::milliseconds (ms));
}
}  // namespace

double threadCpuSeconds()
{
    // Counts only the calling thread's processor time: sleeping and the work of other threads do
    // not show.
    timespec now{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) + 1e-9 * static_cast<double> (now.tv_nsec);
}

uint32_t EditorWindow::Capture::pixel (int x, int y) const noexcept
{
    // A position outside the capture reads as 0, which a black pixel inside it does too.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    // Rows follow one another without padding, three bytes a pixel; the result is 0xRRGGBB.
    const size_t i = (static_cast<size_t> (y) * static_cast<size_t> (width) + static_cast<size_t> (x)) * 3;
    return static_cast<uint32_t> (rgb[i]) << 16 | static_cast<uint32_t> (rgb[i + 1]) << 8 | rgb[i + 2];
}

bool EditorWindow::prepareDisplay()
{
    static std::once_flag once;
    // The first attempt decides for the whole process: after a failure later calls return false
    // without trying again.
    static bool ready = false;
    std::call_once (once, [] { ready = openHostDisplay(); });
    return ready;
}

int EditorWindow::errorCount()
{
    return xErrors.load();
}

EditorWindow::EditorWindow (VstHost& owner) : host (owner) {}

EditorWindow::~EditorWindow()
{
    close();
}

bool EditorWindow::fail (const std::string& message)
{
    errorText = message;
    return false;
}

bool EditorWindow::open (int idleMilliseconds, SizeRequest sizeRequest)
{
    // Opening again first closes the editor that is open, so there is one window at a time.
    close();
    errorText.clear();
    if (!prepareDisplay())
        return fail ("no X display (is DISPLAY set?)");
    if (!host.isLoaded())
        return fail ("no plug-in loaded");
    if ((host.flags() & vst2::effFlagsHasEditor) == 0)
        return fail ("the plug-in has no editor");

    // Any request but `ask` reuses the size of an earlier open(); while there is none, the plug-in
    // is asked all the same.
    if (sizeRequest == SizeRequest::ask || windowWidth <= 0 || windowHeight <= 0)
    {
        const auto rect = host.editorRect();
        // An invalid rectangle becomes 0 here, so the check below catches it together with an
        // empty one.
        windowWidth = rect.valid ? rect.right - rect.left : 0;
        windowHeight = rect.valid ? rect.bottom - rect.top : 0;
        if (windowWidth <= 0 || windowHeight <= 0)
            return fail ("the plug-in reports no editor size");
    }

    const int screen = DefaultScreen (hostDisplay);
    window = ::XCreateSimpleWindow (hostDisplay, RootWindow (hostDisplay, screen), 0, 0,
                                    static_cast<unsigned> (windowWidth), static_cast<unsigned> (windowHeight), 0,
                                    BlackPixel (hostDisplay, screen), BlackPixel (hostDisplay, screen));
    ::XStoreName (hostDisplay, window, "veln-host editor");
    ::XMapRaised (hostDisplay, window);
    ::XSync (hostDisplay, False);

    // The window is created, mapped and synced before this call: a plug-in with its own connection
    // can use the id only once the server knows it.
    host.dispatch (effEditOpen, 0, 0, reinterpret_cast<void*> (window));
    if (idleMilliseconds > 0)
        idle (idleMilliseconds);
    return true;
}

void EditorWindow::idle (int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);
    // The test comes last, so even a duration of 0 makes one idle call and sleeps one period.
    do
    {
        const double cpuBefore = threadCpuSeconds();
        host.dispatch (effEditIdle);
        // Only the plug-in's call is timed; draining events and sleeping stay out of the sum.
        idleCallCpu += threadCpuSeconds() - cpuBefore;
        // The host's own events are read and thrown away, so that its queue does not grow.
        while (hostDisplay != nullptr && ::XPending (hostDisplay) > 0)
        {
            XEvent event;
            ::XNextEvent (hostDisplay, &event);
        }
        sleepMs (idlePeriodMs);
    } while (std::chrono::steady_clock::now() < end);
}

bool EditorWindow::movePointer (int x, int y)
{
    if (!isOpen())
        return false;
    // The window sits at the screen's top-left corner, so window and screen positions agree.
    ::XTestFakeMotionEvent (hostDisplay, DefaultScreen (hostDisplay), x, y, CurrentTime);
    ::XSync (hostDisplay, False);
    // Gives the editor time to take in the motion before the next event is sent.
    idle (idlePeriodMs);
    return true;
}

bool EditorWindow::button (bool down)
{
    if (!isOpen())
        return false;
    ::XTestFakeButtonEvent (hostDisplay, 1, down ? True : False, CurrentTime);
    ::XSync (hostDisplay, False);
    idle (idlePeriodMs * 2);
    return true;
}

bool EditorWindow::click (int x, int y)
{
    // Stops at the first step that fails, so the button is not pressed when the pointer could not
    // be moved.
    return movePointer (x, y) && button (true) && button (false);
}

bool EditorWindow::drag (int x1, int y1, int x2, int y2, int steps)
{
    if (!movePointer (x1, y1) || !button (true))
        return false;
    const int n = steps > 0 ? steps : 1;
    // Multiplying before dividing makes the last step land exactly on the end: from 10 to 20 in 4
    // steps x is 12, 15, 17 and 20.
    for (int i = 1; i <= n; ++i)
        movePointer (x1 + (x2 - x1) * i / n, y1 + (y2 - y1) * i / n);
    return button (false);
}

EditorWindow::Capture EditorWindow::capture()
{
    Capture result;
    if (!isOpen())
        return result;
    ::XSync (hostDisplay, False);
    // The root window's pixels where the window is: the screen as it shows, child windows
    // of any visual included.
    const int screen = DefaultScreen (hostDisplay);
    // The area must lie within the screen. For a larger window the server refuses the request: the
    // error is counted and the image is null.
    XImage* image =
        ::XGetImage (hostDisplay, RootWindow (hostDisplay, screen), 0, 0, static_cast<unsigned> (windowWidth),
                     static_cast<unsigned> (windowHeight), AllPlanes, ZPixmap);
    if (image == nullptr)
        return result;
    result.width = windowWidth;
    result.height = windowHeight;
    result.rgb.resize (static_cast<size_t> (windowWidth) * static_cast<size_t> (windowHeight) * 3);
    size_t i = 0;
    for (int y = 0; y < windowHeight; ++y)
        for (int x = 0; x < windowWidth; ++x)
        {
            const unsigned long p = XGetPixel (image, x, y);
            result.rgb[i++] = channel (p, image->red_mask);
            result.rgb[i++] = channel (p, image->green_mask);
            result.rgb[i++] = channel (p, image->blue_mask);
        }
    // The image belongs to the caller and is freed once its pixels are copied.
    XDestroyImage (image);
    return result;
}

void EditorWindow::close()
{
    if (!isOpen())
        return;
    // The editor closes while its parent window still exists, so the plug-in can take down its own
    // child window first.
    host.dispatch (effEditClose);
    ::XDestroyWindow (hostDisplay, window);
    ::XSync (hostDisplay, False);
    window = 0;
}

namespace
{
// libpng reports errors by longjmp, so the writing runs in a frame that owns nothing.
bool writeRows (png_structp png, png_infop info, FILE* file, const EditorWindow::Capture& capture)
{
    // setjmp gives 0 the first time; an error in a libpng call below jumps back here with another
    // value, so this must come before those calls.
    if (setjmp (png_jmpbuf (png)) != 0)
        return false;
    png_init_io (png, file);
    png_set_IHDR (png, info, static_cast<png_uint_32> (capture.width), static_cast<png_uint_32> (capture.height), 8,
                  PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info (png, info);
    for (int y = 0; y < capture.height; ++y)
        png_write_row (png, capture.rgb.data() + static_cast<size_t> (y) * static_cast<size_t> (capture.width) * 3);
    png_write_end (png, nullptr);
    return true;
}
}  // namespace

bool writePng (const EditorWindow::Capture& capture, const std::string& path)
{
    if (capture.empty())
        return false;
    FILE* file = std::fopen (path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct (png) : nullptr;
    // `info` is null when either structure could not be created, and then nothing is written.
    const bool written = info != nullptr && writeRows (png, info, file, capture);
    png_destroy_write_struct (&png, &info);
    // fclose stands first so that the file is closed even after a failed write, and a failure to
    // flush the last bytes counts as well. A failed write can leave a partial file at `path`.
    return std::fclose (file) == 0 && written;
}
