// oxlohost: a command-line host for the built deliverables.
//
//   oxlohost info <plug-in> [options]          identity and parameters with their texts
//   oxlohost run  <plug-in> [options]          runs a generated signal through, prints figures
//   oxlohost meters <plug-in> [options]        runs the signal for each meter type, prints the meters
//   oxlohost save <plug-in> <file> [options]   writes the plug-in's state to a file
//   oxlohost editor <plug-in> [options]        opens the plug-in's window with moving needles,
//                                              grabs it into a PNG, prints the CPU it used
//
// <plug-in> is a ".vst3" bundle or a VST2 shared library. Options, applied in
// this order before the command:
//   --load <file>        restore a state written by "save" (from either format)
//   --set <name>=<v>     set a parameter to the normalised value v (0..1); repeatable
// Options of "run" and "meters":
//   --rate <Hz> --block <samples> --channels <1|2> --seconds <s>
//   --tone <Hz> --level <dBFS> --noise --double
// Options of "editor" (the display choices go through the plug-in's state):
//   --seconds <s> --picture <file.png> --skin <0..7> --size <0..5> --type <0..5>
//   --view single|dual|meters --panel on|off --label on|off
//   --click <x>,<y>      a left click at that point of the window once it has shown
//   --dialog <title> --dialog-picture <file.png>   grabs the dialog the click opened
//   --drag <x>,<y>       the left button pressed at that point, moved up and still
//                        held when the window closes; the gestures heard are printed
//   --second-window      another instance's window over this one, closed after half a second

#include "AudioRun.h"
#include "EditorWindow.h"
#include "HostedPlugin.h"

#include <cstdio>
#include <iostream>

#if JUCE_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #define WIN32_LEAN_AND_MEAN
 #include <windows.h>
#endif

namespace
{
    struct Arguments
    {
        juce::String command;
        juce::StringArray positional;
        juce::StringArray loads, sets;
        juce::StringPairArray values;   // single-valued options
        juce::StringArray flags;
    };

    int usage()
    {
        std::cerr << "usage: oxlohost info|run|meters|save|editor <plug-in> [file] [--load file] [--set name=value]...\n"
                     "       run and meters options: --rate Hz --block n --channels 1|2 --seconds s --tone Hz --level dBFS --noise --double\n"
                     "       editor options: --seconds s --picture file.png --skin 0..7 --size 0..5 --type 0..5\n"
                     "                       --view single|dual|meters --panel on|off --label on|off\n"
                     "                       --click x,y --dialog title --dialog-picture file.png --drag x,y --second-window\n";
        return 2;
    }

    bool parse (int argc, char* argv[], Arguments& args)
    {
        if (argc < 3)
            return false;

        args.command = argv[1];
        const juce::StringArray valued { "--rate", "--block", "--channels", "--seconds", "--tone", "--level",
                                         "--picture", "--skin", "--size", "--type", "--view", "--panel", "--label",
                                         "--click", "--dialog", "--dialog-picture", "--drag" };

        for (int i = 2; i < argc; ++i)
        {
            const juce::String arg (argv[i]);
            const auto hasValue = i + 1 < argc;

            if ((arg == "--load" || arg == "--set") && hasValue)
                (arg == "--load" ? args.loads : args.sets).add (argv[++i]);
            else if (valued.contains (arg) && hasValue)
                args.values.set (arg, argv[++i]);
            else if (arg == "--noise" || arg == "--double" || arg == "--second-window")
                args.flags.add (arg);
            else if (arg.startsWith ("--"))
                return false;
            else
                args.positional.add (arg);
        }

        return ! args.positional.isEmpty();
    }

    /** JUCE's VST2 hosting logs every load; the output here is the report. */
    struct QuietLogger : juce::Logger
    {
        void logMessage (const juce::String&) override {}
    };

    /** A four-character code as text beside its number, e.g. OXLX (0x4f584c58). */
    juce::String idText (int id)
    {
        juce::String code;

        for (int shift = 24; shift >= 0; shift -= 8)
        {
            const auto c = (char) ((id >> shift) & 0xff);
            code << (c >= 0x20 && c < 0x7f ? juce::String::charToString (c) : juce::String());
        }

        const auto hex = "0x" + juce::String::toHexString (id).paddedLeft ('0', 8);
        return code.length() == 4 ? code + " (" + hex + ")" : hex;
    }

    void printInfo (HostedPlugin& hosted)
    {
        auto& plugin = hosted.instance();
        const auto& d = hosted.description();
        const auto params = plugin.getParameters();
        auto* bypass = params.contains (plugin.getBypassParameter()) ? plugin.getBypassParameter() : nullptr;

        // VST2 hosting names a plug-in after its file; the plug-in's own name
        // is its "descriptive" one there.
        std::cout << "name         " << (hosted.isVST3() ? d.name : d.descriptiveName) << "\n"
                  << "file         " << d.fileOrIdentifier << "\n"
                  << "format       " << d.pluginFormatName << "\n"
                  << "manufacturer " << d.manufacturerName << "\n"
                  << "version      " << d.version << "\n"
                  << "category     " << d.category << "\n"
                  << "unique id    " << idText (d.uniqueId) << "\n"
                  << "midi         " << (plugin.acceptsMidi() ? "in " : "") << (plugin.producesMidi() ? "out" : "")
                  << (plugin.acceptsMidi() || plugin.producesMidi() ? "" : "none") << "\n"
                  << "inputs       " << plugin.getMainBusNumInputChannels() << "\n"
                  << "outputs      " << plugin.getMainBusNumOutputChannels() << "\n"
                  << "parameters   " << params.size() << (bypass != nullptr ? " (one of them the host's bypass)" : "") << "\n";

        for (int i = 0; i < params.size(); ++i)
        {
            auto* p = params[i];
            std::cout << juce::String (i).paddedLeft (' ', 4) << "  " << p->getName (1024).paddedRight (' ', 20) << "  "
                      << p->getCurrentValueAsText().paddedRight (' ', 14) << "  " << juce::String (p->getValue(), 6)
                      << (p == bypass ? "  (bypass)" : "") << "\n";
        }
    }

    bool applyOptions (HostedPlugin& hosted, const Arguments& args, juce::String& error)
    {
        for (const auto& file : args.loads)
            if (! hosted.loadState (juce::File::getCurrentWorkingDirectory().getChildFile (file), error))
                return false;

        for (const auto& set : args.sets)
        {
            const auto name = set.upToFirstOccurrenceOf ("=", false, false);
            auto* p = hosted.findParameter (name);

            if (p == nullptr || ! set.containsChar ('='))
            {
                error = "no parameter " + name.quoted() + " (use --set name=normalised value)";
                return false;
            }

            p->setValue (juce::jlimit (0.0f, 1.0f, set.fromFirstOccurrenceOf ("=", false, false).getFloatValue()));
        }

        return true;
    }

    /** The editor's display choices, set through the plug-in's state as a host restores a project. */
    bool applyDisplayChoices (HostedPlugin& hosted, const Arguments& args, juce::String& error)
    {
        juce::StringPairArray attributes;
        const std::pair<const char*, const char*> direct[] = { { "--skin", "Skin" }, { "--size", "GUIsize" }, { "--type", "MeterType" } };

        for (auto [option, attribute] : direct)
            if (args.values.containsKey (option))
                attributes.set (attribute, juce::String (args.values[option].getIntValue()));

        const auto onOff = [&] (const char* option, const char* attribute)
        {
            if (args.values.containsKey (option))
                attributes.set (attribute, args.values[option] == "on" ? "1" : "0");
        };
        onOff ("--panel", "ShowPanel");
        onOff ("--label", "ShowInstanceLabel");

        if (args.values.containsKey ("--view"))
        {
            const auto view = args.values["--view"];
            if (view != "single" && view != "dual" && view != "meters")
            {
                error = "--view takes single, dual or meters";
                return false;
            }
            attributes.set ("ShowMetersOnly", view == "meters" ? "1" : "0");
            if (view != "meters")
                attributes.set ("ShowDualMeters", view == "dual" ? "1" : "0");
        }

        for (const auto& key : attributes.getAllKeys())
            if (! hosted.setStateAttribute (key, attributes[key], error))
                return false;

        return true;
    }

    RunSettings runSettings (const Arguments& args)
    {
        RunSettings s;
        const auto number = [&args] (const char* key, double fallback)
        {
            return args.values.containsKey (key) ? args.values[key].getDoubleValue() : fallback;
        };

        s.sampleRate = number ("--rate", s.sampleRate);
        s.blockSize = juce::jmax (1, (int) number ("--block", s.blockSize));
        s.channels = (int) number ("--channels", s.channels);
        s.seconds = number ("--seconds", s.seconds);
        s.toneHz = number ("--tone", s.toneHz);
        s.levelDbfs = number ("--level", s.levelDbfs);
        s.noise = args.flags.contains ("--noise");
        s.doublePrecision = args.flags.contains ("--double");
        return s;
    }

    int run (const Arguments& args)
    {
        const auto settings = runSettings (args);
        const auto path = juce::File::getCurrentWorkingDirectory().getChildFile (args.positional[0]);
        juce::String error;
        auto hosted = HostedPlugin::load (path, settings.sampleRate, settings.blockSize, error);

        const auto ok = [&]
        {
            if (hosted == nullptr || ! applyOptions (*hosted, args, error))
                return false;

            if (args.command == "info")
            {
                printInfo (*hosted);
                return true;
            }

            if (args.command == "run")
                return runAudio (*hosted, settings, error);

            if (args.command == "meters")
                return runMeters (*hosted, settings, error);

            if (args.command == "editor")
            {
                EditorSettings editor;
                editor.seconds = args.values.containsKey ("--seconds") ? args.values["--seconds"].getDoubleValue() : editor.seconds;
                if (args.values.containsKey ("--picture"))
                    editor.picture = juce::File::getCurrentWorkingDirectory().getChildFile (args.values["--picture"]);
                for (auto [option, point] : { std::pair ("--click", &editor.click), std::pair ("--drag", &editor.drag) })
                {
                    const auto xy = juce::StringArray::fromTokens (args.values[option], ",", {});
                    if (xy.size() == 2)
                        *point = { xy[0].getIntValue(), xy[1].getIntValue() };
                }
                editor.dialogTitle = args.values["--dialog"];
                editor.secondWindow = args.flags.contains ("--second-window");
                if (args.values.containsKey ("--dialog-picture"))
                    editor.dialogPicture = juce::File::getCurrentWorkingDirectory().getChildFile (args.values["--dialog-picture"]);
                return applyDisplayChoices (*hosted, args, error) && runEditor (*hosted, settings, editor, error);
            }

            if (args.positional.size() < 2)
            {
                error = "save needs a file";
                return false;
            }

            return hosted->saveState (juce::File::getCurrentWorkingDirectory().getChildFile (args.positional[1]), error);
        }();

        if (! ok)
            std::cerr << "oxlohost: " << error << "\n";

        return ok ? 0 : 1;
    }
}

int main (int argc, char* argv[])
{
    Arguments args;

    if (! parse (argc, argv, args) || ! juce::StringArray ({ "info", "run", "meters", "save", "editor" }).contains (args.command))
        return usage();

    if (args.command == "editor")
        prepareXlibForEditor();

    const auto result = [&args]
    {
        juce::ScopedJuceInitialiser_GUI juce;
        QuietLogger quiet;
        juce::Logger::setCurrentLogger (&quiet);
        const auto status = run (args);
        juce::Logger::setCurrentLogger (nullptr);
        return status;
    }();

   #if JUCE_WINDOWS
    // A window makes JUCE wait for the vertical blank through DXGI, for which wine starts
    // Direct3D on OpenGL, and with it the software renderer's threads. An ordinary exit
    // tears them down after the process's last thread has ended, and wine kills a process
    // still doing so half a second later (SIGKILL, status 137 to the shell), which a busy
    // machine reaches. Everything is written and the plug-in unloaded by now: the process
    // ends itself, which wine carries out at once.
    if (args.command == "editor")
    {
        std::cout.flush();
        std::fflush (nullptr);
        TerminateProcess (GetCurrentProcess(), (UINT) result);
    }
   #endif
    return result;
}
