#include "EditorWindow.h"

#if JUCE_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #define WIN32_LEAN_AND_MEAN
 #include <windows.h>
#else
 #include <X11/Xlib.h>
 #include <X11/Xatom.h>
 #include <X11/Xutil.h>
 #include <X11/extensions/XTest.h>
#endif

#include <atomic>
#include <functional>
#include <ctime>
#include <iostream>

namespace
{
    double cpuSeconds (clockid_t clock)
    {
        timespec t {};
        clock_gettime (clock, &t);
        return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
    }

   #if ! JUCE_WINDOWS
    int ignoreXError (Display*, XErrorEvent*) { return 0; }
   #endif

    enum class MouseAction { click, drag };
    constexpr int dragSteps = 5, dragStep = 8;   // pixels upwards per step

    /** What the host hears of the plug-in's parameters: the change gestures it
        opens and closes, and which parameters changed (from any thread). */
    struct HostEars : juce::AudioProcessorParameter::Listener
    {
        explicit HostEars (juce::AudioPluginInstance& p)
            : plugin (p), changed (new std::atomic<bool>[(size_t) p.getParameters().size()] {})
        {
            for (auto* parameter : plugin.getParameters())
                parameter->addListener (this);
        }

        ~HostEars() override
        {
            for (auto* parameter : plugin.getParameters())
                parameter->removeListener (this);
        }

        void parameterValueChanged (int index, float) override
        {
            if (juce::isPositiveAndBelow (index, plugin.getParameters().size()))
                changed[(size_t) index] = true;
        }

        void parameterGestureChanged (int, bool starting) override { ++(starting ? begun : ended); }

        /** "Name value, ..." of the parameters heard to change, with the values the host holds now. */
        juce::String changedValues() const
        {
            juce::StringArray heard;
            const auto parameters = plugin.getParameters();

            for (int i = 0; i < parameters.size(); ++i)
                if (changed[(size_t) i])
                    heard.add (parameters[i]->getName (1024) + " " + juce::String (parameters[i]->getValue(), 3));

            return heard.isEmpty() ? juce::String ("none") : heard.joinIntoString (", ");
        }

        juce::AudioPluginInstance& plugin;
        std::atomic<int> begun { 0 }, ended { 0 };
        std::unique_ptr<std::atomic<bool>[]> changed;
    };

    /** Runs the plug-in block by block at the pace of real time: a tone
        whose level swells and falls, the right channel a little behind the
        left, so every needle moves all the time. */
    class AudioThread : public juce::Thread
    {
    public:
        AudioThread (juce::AudioPluginInstance& p, const RunSettings& s)
            : juce::Thread ("oxlohost audio"), plugin (p), settings (s), buffer (s.channels, s.blockSize)
        {
        }

        ~AudioThread() override { stopThread (2000); }

        /** CPU seconds this thread has used so far. */
        double cpuUsed() const noexcept { return cpu.load(); }

        void run() override
        {
            const auto start = cpuSeconds (CLOCK_THREAD_CPUTIME_ID);
            const auto blockMs = 1000.0 * settings.blockSize / settings.sampleRate;
            auto due = juce::Time::getMillisecondCounterHiRes();
            juce::MidiBuffer midi;
            const auto peak = std::pow (10.0, settings.levelDbfs / 20.0);

            while (! threadShouldExit())
            {
                const auto blockStart = (double) sample / settings.sampleRate;
                for (int c = 0; c < settings.channels; ++c)
                {
                    // 0.4 Hz swell over 30 dB, the channels a quarter turn apart;
                    // the level steps once a block, which the meters cannot tell.
                    const auto swell = 0.5 + 0.5 * std::sin (juce::MathConstants<double>::twoPi * (0.4 * blockStart + 0.25 * c));
                    const auto gain = peak * std::pow (10.0, -1.5 * (1.0 - swell));
                    auto* data = buffer.getWritePointer (c);
                    for (int i = 0; i < settings.blockSize; ++i)
                    {
                        const auto t = (double) (sample + i) / settings.sampleRate;
                        data[i] = (float) (gain * std::sin (juce::MathConstants<double>::twoPi * settings.toneHz * t));
                    }
                }

                sample += settings.blockSize;
                plugin.processBlock (buffer, midi);
                midi.clear();
                cpu = cpuSeconds (CLOCK_THREAD_CPUTIME_ID) - start;

                due += blockMs;
                const auto ahead = due - juce::Time::getMillisecondCounterHiRes();
                if (ahead > 0)
                    wait ((int) ahead);
                else if (ahead < -1000.0)
                    due = juce::Time::getMillisecondCounterHiRes();   // fell far behind: do not race to catch up
            }
        }

    private:
        juce::AudioPluginInstance& plugin;
        RunSettings settings;
        juce::AudioBuffer<float> buffer;
        juce::int64 sample = 0;
        std::atomic<double> cpu { 0.0 };
    };

   #if JUCE_WINDOWS
    using Window = HWND;

    /** A window's pixels as its device context shows them, or a null image. */
    juce::Image grab (Window window, int width, int height)
    {
        // Paint now, so the window's surface holds what it shows.
        RedrawWindow (window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        auto* source = GetDC (window);

        if (source == nullptr)
            return {};

        auto* memory = CreateCompatibleDC (source);
        BITMAPINFO info {};
        info.bmiHeader.biSize = sizeof (BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;   // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        auto* bitmap = CreateDIBSection (source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        juce::Image picture;

        if (memory != nullptr && bitmap != nullptr)
        {
            auto* previous = SelectObject (memory, bitmap);

            if (BitBlt (memory, 0, 0, width, height, source, 0, 0, SRCCOPY))
            {
                GdiFlush();
                picture = juce::Image (juce::Image::RGB, width, height, false);
                juce::Image::BitmapData out (picture, juce::Image::BitmapData::writeOnly);
                const auto* pixels = static_cast<const juce::uint32*> (bits);

                for (int y = 0; y < height; ++y)
                    for (int px = 0; px < width; ++px)
                    {
                        const auto v = pixels[(size_t) y * (size_t) width + (size_t) px];
                        out.setPixelColour (px, y, juce::Colour ((juce::uint8) (v >> 16), (juce::uint8) (v >> 8), (juce::uint8) v));
                    }
            }

            SelectObject (memory, previous);
        }

        if (bitmap != nullptr)
            DeleteObject (bitmap);
        if (memory != nullptr)
            DeleteDC (memory);

        ReleaseDC (window, source);
        return picture;
    }

    Window windowOf (juce::ComponentPeer& peer) { return static_cast<Window> (peer.getNativeHandle()); }

    /** A visible top-level window with this title and its pixels, or a null image. */
    juce::Image grabWindowTitled (const juce::String& title)
    {
        auto* window = FindWindowW (nullptr, title.toWideCharPointer());
        RECT area {};

        if (window == nullptr || ! IsWindowVisible (window) || ! GetClientRect (window, &area))
            return {};

        return grab (window, area.right - area.left, area.bottom - area.top);
    }

    /** A left click (move, press, release) or a drag (move, press, then
        moves upwards with the button held and never released) as Windows
        would deliver it. */
    void mouseAt (Window window, juce::Point<int> point, MouseAction action)
    {
        // The plug-in's view is a window inside the host's: messages go to the
        // innermost window under the point, as Windows would send them.
        for (;;)
        {
            auto* child = ChildWindowFromPointEx (window, { point.x, point.y }, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED);

            if (child == nullptr || child == window)
                break;

            POINT p { point.x, point.y };
            MapWindowPoints (window, child, &p, 1);
            window = child;
            point = { (int) p.x, (int) p.y };
        }

        const auto at = MAKELPARAM (point.x, point.y);
        PostMessageW (window, WM_MOUSEMOVE, 0, at);
        PostMessageW (window, WM_LBUTTONDOWN, MK_LBUTTON, at);

        if (action == MouseAction::click)
            PostMessageW (window, WM_LBUTTONUP, 0, at);
        else
            for (int step = 1; step <= dragSteps; ++step)
                PostMessageW (window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM (point.x, point.y - step * dragStep));
    }

    /** Posted messages hold no button anywhere but in the window they went to. */
    void releaseDrag() {}
   #else
    /** A window's pixels as the X server shows them, or a null image. */
    juce::Image grab (Window window, int width, int height)
    {
        auto* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return {};

        XSync (display, False);
        juce::Image picture;

        if (auto* x = XGetImage (display, window, 0, 0, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap))
        {
            picture = juce::Image (juce::Image::RGB, width, height, false);
            juce::Image::BitmapData out (picture, juce::Image::BitmapData::writeOnly);

            for (int y = 0; y < height; ++y)
                for (int px = 0; px < width; ++px)
                {
                    const auto v = XGetPixel (x, px, y);
                    out.setPixelColour (px, y, juce::Colour ((juce::uint8) ((v & x->red_mask) >> 16),
                                                             (juce::uint8) ((v & x->green_mask) >> 8),
                                                             (juce::uint8) (v & x->blue_mask)));
                }

            XDestroyImage (x);
        }

        XCloseDisplay (display);
        return picture;
    }

    Window windowOf (juce::ComponentPeer& peer)
    {
        return (Window) reinterpret_cast<juce::pointer_sized_uint> (peer.getNativeHandle());
    }

    /** A window's title (JUCE stores it as UTF-8, which XFetchName does not return). */
    juce::String titleOf (Display* display, Window window)
    {
        juce::String title;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;

        if (XGetWindowProperty (display, window, XA_WM_NAME, 0, 1024, False, AnyPropertyType, &type, &format, &items,
                                &after, &data) == Success && data != nullptr)
        {
            if (format == 8)
                title = juce::String::fromUTF8 ((const char*) data, (int) items);

            XFree (data);
        }

        return title;
    }

    /** A mapped top-level window with this title and its pixels, or a null image. */
    juce::Image grabWindowTitled (const juce::String& title)
    {
        auto* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return {};

        Window root = 0, parent = 0, found = 0;
        Window* children = nullptr;
        unsigned count = 0;
        XWindowAttributes attributes {};

        if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) != 0)
        {
            for (unsigned i = 0; i < count && found == 0; ++i)
            {
                if (title == titleOf (display, children[i])
                    && XGetWindowAttributes (display, children[i], &attributes) != 0
                    && attributes.map_state == IsViewable)
                    found = children[i];
            }

            if (children != nullptr)
                XFree (children);
        }

        XCloseDisplay (display);
        return found != 0 ? grab (found, attributes.width, attributes.height) : juce::Image();
    }

    /** A left click (move, press, release) or a drag (move, press, then
        moves upwards with the button held and never released) through the X
        server's own pointer: the VST2 window takes neither a click nor a drag
        from sent events. A drag leaves the server's button down. */
    void mouseAt (Window window, juce::Point<int> point, MouseAction action)
    {
        auto* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return;

        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates (display, window, DefaultRootWindow (display), point.x, point.y, &x, &y, &child);
        XTestFakeMotionEvent (display, -1, x, y, CurrentTime);
        XTestFakeButtonEvent (display, Button1, True, CurrentTime);

        if (action == MouseAction::click)
            XTestFakeButtonEvent (display, Button1, False, CurrentTime);
        else
            for (int step = 1; step <= dragSteps; ++step)
                XTestFakeMotionEvent (display, -1, x, y - step * dragStep, CurrentTime);

        XFlush (display);
        XCloseDisplay (display);
    }

    /** Lets go of the server's button that a drag left held, once its window is
        gone: the display may serve further windows after this one. */
    void releaseDrag()
    {
        if (auto* display = XOpenDisplay (nullptr))
        {
            XTestFakeButtonEvent (display, Button1, False, CurrentTime);
            XFlush (display);
            XCloseDisplay (display);
        }
    }
   #endif

    int differingPixels (const juce::Image& a, const juce::Image& b)
    {
        int differing = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
        return differing;
    }

    bool writePicture (const juce::Image& picture, const juce::File& file)
    {
        juce::PNGImageFormat png;
        file.deleteFile();
        juce::FileOutputStream out (file);
        return picture.isValid() && out.openedOk() && png.writeImageToStream (picture, out);
    }

    bool prepare (juce::AudioPluginInstance& plugin, const RunSettings& s, juce::String& error)
    {
        const auto set = s.channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();

        if ((s.channels != 1 && s.channels != 2) || ! plugin.setBusesLayout ({ { set }, { set } }))
        {
            error = "the plug-in does not take " + juce::String (s.channels) + " channels in and out";
            return false;
        }

        plugin.setProcessingPrecision (juce::AudioProcessor::singlePrecision);
        plugin.setRateAndBufferSizeDetails (s.sampleRate, s.blockSize);
        plugin.prepareToPlay (s.sampleRate, s.blockSize);
        return true;
    }
}

void prepareXlibForEditor()
{
   #if ! JUCE_WINDOWS
    XInitThreads();
    XSetErrorHandler (ignoreXError);
   #endif
}

bool runEditor (HostedPlugin& hosted, const RunSettings& run, const EditorSettings& settings, juce::String& error)
{
    auto& plugin = hosted.instance();

    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        error = "no display to open the editor on (is DISPLAY set?)";
        return false;
    }

    if (! prepare (plugin, run, error))
        return false;

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());

    if (editor == nullptr)
    {
        error = "the plug-in has no editor";
        return false;
    }

    // Another instance in the same state, so that its window has the same size.
    std::unique_ptr<HostedPlugin> second;
    std::unique_ptr<juce::AudioProcessorEditor> secondEditor;

    if (settings.secondWindow)
    {
        juce::MemoryBlock state;
        second = HostedPlugin::load (juce::File (hosted.description().fileOrIdentifier), run.sampleRate, run.blockSize, error);

        if (second == nullptr || ! hosted.currentState (state, error))
            return false;

        second->restoreState (state);
        secondEditor.reset (second->instance().createEditorIfNeeded());

        if (secondEditor == nullptr)
        {
            error = "the second instance has no editor";
            return false;
        }
    }

    HostEars heard (plugin);
    AudioThread audio (plugin, run);
    audio.startThread (juce::Thread::Priority::high);

    // A borderless top-level window, as a DAW's plug-in window without its frame.
    for (auto* shown : { editor.get(), secondEditor.get() })
    {
        if (shown == nullptr)
            continue;

        shown->setOpaque (true);
        shown->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        shown->setVisible (true);
    }
   #if ! JUCE_WINDOWS
    XSetErrorHandler (ignoreXError);   // the plug-in's toolkit installs its own on opening
   #endif

    // The second window lies over the first (without a window manager both open at
    // the same place): closing it uncovers the first, which has to draw itself again.
    if (secondEditor != nullptr)
        juce::Timer::callAfterDelay (500, [&secondEditor]
        {
            secondEditor->removeFromDesktop();
            secondEditor.reset();
        });

    // The first second shows the opening; the figure is for the open window.
    // The loop blocks on its events as a DAW's does, rather than polling; it
    // can run only once, so the measurement starts and stops from inside it.
    std::function<void()> grabLast;   // ends the loop, below
    double processStart = 0, audioStart = 0, wallStart = 0;
    double processCpu = 0, audioCpu = 0, wall = 0;
    const auto mouseOnce = [&] (juce::Point<int> at, MouseAction action)
    {
        if (at.x >= 0 && at.y >= 0)
            juce::Timer::callAfterDelay (1000, [&editor, at, action]
            {
                if (auto* peer = editor->getPeer())
                    mouseAt (windowOf (*peer), at, action);
            });
    };
    mouseOnce (settings.click, MouseAction::click);
    mouseOnce (settings.drag, MouseAction::drag);

    juce::Timer::callAfterDelay (1000, [&]
    {
        processStart = cpuSeconds (CLOCK_PROCESS_CPUTIME_ID);
        audioStart = audio.cpuUsed();
        wallStart = juce::Time::getMillisecondCounterHiRes();

        juce::Timer::callAfterDelay ((int) (settings.seconds * 1000.0), [&]
        {
            wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) * 0.001;
            processCpu = cpuSeconds (CLOCK_PROCESS_CPUTIME_ID) - processStart;
            audioCpu = audio.cpuUsed() - audioStart;
            grabLast();
        });
    });

    // A grab half a second before the last one: a window that still draws its moving
    // needles differs between the two.
    juce::Image earlier;
    double earlierAt = 0;
    if (settings.picture != juce::File())
        juce::Timer::callAfterDelay (1000 + juce::jmax (0, (int) (settings.seconds * 1000.0) - 500), [&]
        {
            if (auto* peer = editor->getPeer())
            {
                earlier = grab (windowOf (*peer), editor->getWidth(), editor->getHeight());
                earlierAt = juce::Time::getMillisecondCounterHiRes();
            }
        });

    // The last grab. On a busy machine the earlier grab and the window's next frame
    // may come well after their time, so the loop runs on until a grab differs from
    // the earlier one; only a window that no longer draws reaches the deadline.
    // What it took is reported: how many grabs, over how long, and how long after the
    // earlier grab the last one came.
    juce::Image last;
    const auto lastGrabDeadline = juce::Time::getMillisecondCounter() + (juce::uint32) (settings.seconds * 1000.0) + 60000;
    int lastGrabs = 0;
    double firstLastGrab = 0, lastGrabAt = 0;
    grabLast = [&]
    {
        if (auto* peer = editor->getPeer(); peer != nullptr && settings.picture != juce::File())
        {
            lastGrabAt = juce::Time::getMillisecondCounterHiRes();
            firstLastGrab = lastGrabs++ == 0 ? lastGrabAt : firstLastGrab;
            last = grab (windowOf (*peer), editor->getWidth(), editor->getHeight());

            if ((! earlier.isValid() || differingPixels (earlier, last) == 0) && juce::Time::getMillisecondCounter() < lastGrabDeadline)
            {
                juce::Timer::callAfterDelay (50, [&] { grabLast(); });
                return;
            }
        }

        juce::MessageManager::getInstance()->stopDispatchLoop();
    };

    juce::MessageManager::getInstance()->runDispatchLoop();

    const auto width = editor->getWidth(), height = editor->getHeight();
    std::cout << "window       " << width << " x " << height << "\n";

    auto ok = true;
    if (settings.picture != juce::File())
    {
        const auto& picture = last;

        if (! writePicture (picture, settings.picture))
        {
            error = "could not grab the window into " + settings.picture.getFullPathName();
            ok = false;
        }
        else
        {
            std::cout << "picture      " << settings.picture.getFullPathName() << "\n";
        }

        const auto comparable = picture.isValid() && earlier.isValid() && earlier.getBounds() == picture.getBounds();
        const auto changed = comparable ? differingPixels (earlier, picture) : 0;

        if (comparable)
            std::cout << "changed      " << changed << " pixels since the earlier grab, "
                      << juce::roundToInt (lastGrabAt - earlierAt) << " ms before the last (500 ms meant)\n";
        else
            std::cout << "changed      nothing to compare: " << (earlier.isValid() ? "the last grab failed" : "no earlier grab") << "\n";

        std::cout << "last grab    " << lastGrabs << (lastGrabs == 1 ? " grab" : " grabs") << " over "
                  << juce::roundToInt (lastGrabAt - firstLastGrab) << " ms, "
                  << (changed > 0 ? "until one differed from the earlier grab" : "none differing from the earlier grab")
                  << " (60 s allowed)\n";
    }

    if (settings.dialogPicture != juce::File())
    {
        if (! writePicture (grabWindowTitled (settings.dialogTitle), settings.dialogPicture))
        {
            error = "no dialog \"" + settings.dialogTitle + "\" to grab into " + settings.dialogPicture.getFullPathName();
            ok = false;
        }
        else
        {
            std::cout << "dialog       " << settings.dialogPicture.getFullPathName() << "\n";
        }
    }

    // JUCE's peers repaint at the display's refresh rate, 100 Hz when the display names none.
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const auto refresh = display != nullptr ? display->verticalFrequencyHz.value_or (0.0) : 0.0;
    std::cout << "display      " << (refresh > 0.0 ? juce::String (refresh, 1) + " Hz" : juce::String ("no refresh rate given")) << "\n";

    const auto percent = [wall] (double seconds) { return juce::String (100.0 * seconds / wall, 2) + " %"; };
    std::cout << "open         " << juce::String (wall, 2) << " s\n"
              << "cpu process  " << juce::String (processCpu, 3) << " s = " << percent (processCpu) << " of one core\n"
              << "cpu audio    " << juce::String (audioCpu, 3) << " s = " << percent (audioCpu) << "\n"
              << "cpu window   " << juce::String (processCpu - audioCpu, 3) << " s = " << percent (processCpu - audioCpu) << "\n";

    audio.stopThread (2000);
    editor->removeFromDesktop();
    editor.reset();
    plugin.releaseResources();
    if (settings.drag.x >= 0 && settings.drag.y >= 0)
        releaseDrag();

    // Heard to the end: the window is gone, with any drag still held in it.
    std::cout << "gestures     " << heard.begun << " begun, " << heard.ended << " ended\n"
              << "heard        " << heard.changedValues() << "\n";
    return ok;
}
