#pragma once

#include "support/NoDisplay.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <csignal>
#include <dlfcn.h>
#include <cstdlib>
#include <string>
#include <vector>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

/** Dialogs are desktop windows: JUCE needs an X server to place them. When
    the tests run without one, ensureDisplay() starts a private Xvfb for the
    rest of the process (it ends with the process). It must run before JUCE
    first looks for displays; returns false when no display can be had, and
    the test should then skip. */
class VirtualDisplay
{
public:
    static bool ensureDisplay()
    {
        static VirtualDisplay instance;
        return instance.started || hasDisplayVariable();
    }

    /** True when JUCE found a screen to place windows on. */
    static bool juceHasScreen()
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    }

    /** A bare server has no window manager, so some window-manager atoms
        are missing and JUCE's property writes fail; Xlib's default handler
        would end the process for that. JUCE installs no handler of its own
        in a plug-in, so the tests set one that ignores such errors. */
    static void ignoreXErrors()
    {
        if (auto* x11 = ::dlopen ("libX11.so.6", RTLD_LAZY))
        {
            using Handler = int (*) (void*, void*);
            using SetHandler = Handler (*) (Handler);

            if (auto set = reinterpret_cast<SetHandler> (::dlsym (x11, "XSetErrorHandler")))
                set ([] (void*, void*) { return 0; });
        }
    }

private:
    VirtualDisplay()
    {
        if (hasDisplayVariable() || ::access ("/usr/bin/Xvfb", X_OK) != 0)
            return;

        int fds[2];
        if (::pipe (fds) != 0)
            return;

        server = ::fork();

        if (server == 0)
        {
            // The server goes when the test process does, whichever way.
            ::prctl (PR_SET_PDEATHSIG, SIGTERM);
            ::close (fds[0]);
            // Far from :0, which JUCE connects to in any process that has no
            // DISPLAY: other tests running beside this one must not find it.
            const auto fd = std::to_string (fds[1]);
            const auto firstNumber = ":" + std::to_string (400 + ::getpid() % 500);
            ::execl ("/usr/bin/Xvfb", "Xvfb", firstNumber.c_str(), "-displayfd", fd.c_str(), "-nolisten", "tcp",
                     "-screen", "0", "1280x1024x24", (char*) nullptr);
            ::_exit (127);
        }

        ::close (fds[1]);

        // Xvfb writes its display number once it accepts connections.
        std::string number;
        char c = 0;
        while (server > 0 && ::read (fds[0], &c, 1) == 1 && c != '\n')
            number += c;

        ::close (fds[0]);

        if (! number.empty())
        {
            ::setenv ("DISPLAY", (":" + number).c_str(), 1);
            started = true;
            ignoreXErrors();
        }
    }

    ~VirtualDisplay()
    {
        if (server > 0)
        {
            ::kill (server, SIGTERM);
            ::waitpid (server, nullptr, 0);
        }
    }

    static bool hasDisplayVariable() { return hasDisplay(); }

    pid_t server = -1;
    bool started = false;
};

/** JUCE looks for screens once per process, so a private X server must be up
    before any test of the binary makes a window part. Registered as a global
    test environment, this starts one before the first test, only when a suite
    of one of the given names is among those to run. */
class ScreenForSuites : public ::testing::Environment
{
public:
    explicit ScreenForSuites (std::vector<std::string> suiteNames) : names (std::move (suiteNames)) {}

    void SetUp() override
    {
        const auto& tests = *::testing::UnitTest::GetInstance();

        for (int i = 0; i < tests.total_test_suite_count(); ++i)
            for (const auto& name : names)
                if (name == tests.GetTestSuite (i)->name() && tests.GetTestSuite (i)->should_run())
                    VirtualDisplay::ensureDisplay();
    }

private:
    std::vector<std::string> names;
};
