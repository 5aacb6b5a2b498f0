/*
 * Loads the test plug-in module for each test and drives its exported entry points directly:
 * version, class factory, component registration, start-up and shut-down of host services, and
 * plug-in registration. OXLO_AAX_TEST_MODE is cleared in SetUp and set by some tests to make
 * registration fail or throw. After each test the module must be able to unload and must hold no
 * extra reference to the host unknown.
 */
#include "AaxTestHost.h"
#include "aax/CACFUnknown.h"
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
using namespace aaxhost;

/** Loads the test plug-in for each test and checks on the way out that the
    module can be unloaded and no host object was kept. */
class EntryPoints : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Cleared first so a mode set by an earlier test does not carry into this one.
        unsetenv ("OXLO_AAX_TEST_MODE");
        ASSERT_TRUE (module.loaded()) << module.error();
    }

    void TearDown() override
    {
        // Shuts the module down before checking that it can unload, since start-up holds host
        // objects.
        host.shutDown (module);
        EXPECT_EQ (module.canUnloadNow (nullptr), 0);
        EXPECT_EQ (host.unknownReferences(), 1u) << "a reference to the host unknown was kept";
    }

    // For tests that register: shuts down early and checks that no host object besides the host
    // unknown is left; TearDown then shuts down a second time.
    void TearDownAndCheckLeaks()
    {
        host.shutDown (module);
        EXPECT_EQ (liveHostObjects(), 1) << "only the host unknown may remain";
    }

    Module module { OXLO_AAX_TEST_PLUGIN };
    Host host;
};

TEST_F (EntryPoints, VersionFactoryAndComponentQueriesAnswerFixedResults)
{
    uint64_t version = 0;
    EXPECT_EQ (module.getSDKVersion (&version), 0);
    EXPECT_EQ (version, 0x0000020300BF7318ull);
    EXPECT_EQ (module.getSDKVersion (nullptr), AAX_ERROR_NULL_ARGUMENT);

    void* factory = &version;
    // getClassFactory is not implemented and clears its out pointer even when it held a value.
    EXPECT_EQ (module.getClassFactory (host.unknown(), &IID_IACFUnknown, &IID_IACFUnknown, &factory), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_EQ (factory, nullptr);
    EXPECT_EQ (module.getClassFactory (nullptr, nullptr, nullptr, nullptr), AAX_ERROR_UNIMPLEMENTED);

    IACFUnknown* component = host.unknown();
    // registerComponent succeeds for any index but hands back no component; null arguments give
    // AAX_ERROR_NULL_ARGUMENT.
    EXPECT_EQ (module.registerComponent (host.unknown(), 7, &component), 0);
    EXPECT_EQ (component, nullptr);
    EXPECT_EQ (module.registerComponent (nullptr, 0, nullptr), AAX_ERROR_NULL_ARGUMENT);
}

TEST_F (EntryPoints, StartUpTwiceKeepsOneServiceAndShutDownTwiceIsHarmless)
{
    // Shut-down before any start-up already returns 0.
    EXPECT_EQ (module.shutdown (nullptr), 0) << "shut-down before any start-up";
    const auto before = liveHostObjects();
    EXPECT_EQ (module.startup (host.unknown()), 0);
    const auto afterFirst = liveHostObjects();
    // Start-up creates two host objects, a second start-up adds none, and shut-down frees both;
    // after that a start-up builds them again.
    EXPECT_EQ (afterFirst, before + 2) << "two host-services interfaces";
    EXPECT_EQ (module.startup (host.unknown()), 0);
    EXPECT_EQ (liveHostObjects(), afterFirst);
    EXPECT_EQ (module.shutdown (nullptr), 0);
    EXPECT_EQ (liveHostObjects(), before);
    EXPECT_EQ (module.shutdown (nullptr), 0);
    EXPECT_EQ (module.startup (host.unknown()), 0) << "a start-up after shut-down builds fresh services";
    EXPECT_EQ (liveHostObjects(), afterFirst);
    EXPECT_EQ (module.startup (nullptr), 0) << "a null host unknown creates nothing";
}

TEST_F (EntryPoints, StartUpWithAFactoryThatAnswersNullFailsWithoutServices)
{
    host.factoryAnswersNull = true;
    // When the host factory answers null, start-up fails with this result; registration then ends
    // as AAX_ERROR_UNKNOWN_EXCEPTION rather than with the mode's own error.
    EXPECT_EQ (module.startup (host.unknown()), static_cast<AAX_Result> (0x8000FFFFu));
    // Without services nothing is traced, even when registration fails.
    setenv ("OXLO_AAX_TEST_MODE", "fail", 1);
    IACFUnknown* definition = nullptr;
    EXPECT_EQ (module.registerPlugin (host.unknown(), &definition), AAX_ERROR_UNKNOWN_EXCEPTION);
    EXPECT_TRUE (host.traces.empty());
}

TEST_F (EntryPoints, StartUpWithoutFactoryInstallsSilentServices)
{
    host.disable (IID_IACFComponentFactory);
    // Without a factory, start-up still succeeds; registration in fail mode returns its own error,
    // and the services installed send no trace.
    EXPECT_EQ (module.startup (host.unknown()), 0);
    setenv ("OXLO_AAX_TEST_MODE", "fail", 1);
    IACFUnknown* definition = nullptr;
    EXPECT_EQ (module.registerPlugin (host.unknown(), &definition), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_TRUE (host.traces.empty());
}

TEST_F (EntryPoints, RegistrationDescribesTheEffectAndReturnsTheDefinition)
{
    // startAndRegister runs start-up and registration; the recorded description must show one
    // effect with its manufacturer, id and name, and one component with one process callback.
    ASSERT_EQ (host.startAndRegister (module), 0);
    ASSERT_TRUE (host.definition);
    EXPECT_TRUE (host.traces.empty());
    EXPECT_EQ (host.description.manufacturer, "Brimvolde");
    ASSERT_EQ (host.description.effects.size(), 1u);
    const auto& effect = *host.description.effects.front();
    EXPECT_EQ (effect.id, "com.brimvolde.test");
    EXPECT_EQ (effect.names, std::vector<std::string> { "Test Effect" });
    ASSERT_EQ (effect.components.size(), 1u);
    ASSERT_EQ (effect.components.front()->processProcs.size(), 1u);
    EXPECT_NE (effect.components.front()->processProcs.front().process, nullptr);
    // The module already reports it can unload while the host still holds the definition.
    EXPECT_EQ (module.canUnloadNow (nullptr), 0);

    // The host keeps the definition (and with it the collection) until it lets go.
    host.releaseDefinition();
    TearDownAndCheckLeaks();
}

TEST_F (EntryPoints, RegistrationErrorsAreTracedAndReturned)
{
    struct Case
    {
        const char* mode;
        AAX_Result result;
        std::vector<std::pair<int32_t, std::string>> traces;
    };
    // In fail mode the checked result traces its throw and registration traces the catch,
    // returning the checked error; in throw mode a plain exception becomes
    // AAX_ERROR_UNKNOWN_EXCEPTION, with its message in a single trace.
    const Case cases[] = {
        { "fail", AAX_ERROR_INVALID_PARAMETER_ID,
          { { 0x04000000, "AAX_CheckedResult - throwing AAX_ERROR_INVALID_PARAMETER_ID (-20001)" },
            { 0x08000000, "AAXRegisterPlugin exception caught: AAX_ERROR_INVALID_PARAMETER_ID (-20001)" } } },
        { "throw", AAX_ERROR_UNKNOWN_EXCEPTION, { { 0x08000000, "AAXRegisterPlugin exception caught: description failed" } } },
    };

    // Services are started once for both cases; traces are cleared before each.
    ASSERT_EQ (module.startup (host.unknown()), 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        host.traces.clear();
        setenv ("OXLO_AAX_TEST_MODE", c.mode, 1);
        IACFUnknown* definition = host.unknown();
        EXPECT_EQ (module.registerPlugin (host.unknown(), &definition), c.result);
        EXPECT_EQ (host.traces, c.traces);
    }
}

TEST_F (EntryPoints, RegistrationWithoutACollectionOrFactoryReportsANullObject)
{
    ASSERT_EQ (module.startup (host.unknown()), 0);
    host.disable (IID_IAAXCollectionV1);
    IACFUnknown* definition = host.unknown();
    // With the collection interface disabled, registration reports AAX_ERROR_NULL_OBJECT, sets the
    // out definition to null although it held a value, and leaves two traces with the catch
    // message last.
    EXPECT_EQ (module.registerPlugin (host.unknown(), &definition), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ (definition, nullptr);
    ASSERT_EQ (host.traces.size(), 2u);
    EXPECT_EQ (host.traces.back().second, "AAXRegisterPlugin exception caught: AAX_ERROR_NULL_OBJECT (-20004)");

    EXPECT_EQ (module.registerPlugin (nullptr, &definition), AAX_ERROR_NULL_OBJECT) << "a null host unknown";
    EXPECT_EQ (module.registerPlugin (host.unknown(), nullptr), AAX_ERROR_NULL_ARGUMENT) << "a null out pointer";
}

TEST_F (EntryPoints, RegistrationWhoseFactoryAnswersNullIsAnUnknownException)
{
    ASSERT_EQ (module.startup (host.unknown()), 0);
    host.factoryAnswersNull = true;
    IACFUnknown* definition = nullptr;
    // A null answer from the factory after start-up is caught as an unknown exception.
    EXPECT_EQ (module.registerPlugin (host.unknown(), &definition), AAX_ERROR_UNKNOWN_EXCEPTION);
    ASSERT_FALSE (host.traces.empty());
    EXPECT_EQ (host.traces.back().second, "AAXRegisterPlugin exception caught: unknown");
}

TEST_F (EntryPoints, ObjectsCountThemselvesUntilTheirLastRelease)
{
    ASSERT_EQ (host.startAndRegister (module), 0);
    // The first stored proc of the registered effect is its create-object function.
    auto create = reinterpret_cast<AAX_CreateObjectProc> (host.description.effects.front()->procs.at (0));

    IACFUnknown* objects[2] = {};
    for (auto*& o : objects)
    {
        void* privateUnknown = nullptr;
        auto* created = create();
        ASSERT_EQ (created->QueryInterface (IID_IACFUnknown, &privateUnknown), 0);
        // QueryInterface for IACFUnknown on a new object answers a private unknown, distinct from
        // the pointer the create function returned, and that pointer is kept for the rest of the
        // test.
        EXPECT_NE (privateUnknown, created) << "the answer is the private unknown";
        o = static_cast<IACFUnknown*> (privateUnknown);
    }
    // canUnloadNow returns the number of live objects, here the two created.
    EXPECT_EQ (module.canUnloadNow (nullptr), 2);

    void* unknown = nullptr;
    // Asking for the collection interface fails and clears the out pointer, and a null out pointer
    // is an error of its own.
    EXPECT_EQ (objects[0]->QueryInterface (IID_IAAXCollectionV1, &unknown), static_cast<AAX_Result> (0x80000004u));
    EXPECT_EQ (unknown, nullptr);
    EXPECT_EQ (objects[0]->QueryInterface (IID_IACFUnknown, nullptr), static_cast<AAX_Result> (0x80000005u));
    ASSERT_EQ (objects[0]->QueryInterface (IID_IACFUnknown, &unknown), 0);
    EXPECT_EQ (unknown, objects[0]);
    // The reference from the successful query is dropped first, leaving 1; each final Release then
    // lowers canUnloadNow by one until 0.
    EXPECT_EQ (objects[0]->Release(), 1u);

    EXPECT_EQ (objects[0]->Release(), 0u);
    EXPECT_EQ (module.canUnloadNow (nullptr), 1);
    EXPECT_EQ (objects[1]->Release(), 0u);
    EXPECT_EQ (module.canUnloadNow (nullptr), 0);
}
} // namespace
