/*
 * Tests the wrappers around host interfaces: transport, controller, automation delegate, view
 * container and host services. First with no host interface at all, where each call has a fixed
 * result; then against the test host, whose recordedResult(slot) is the result that numbered slot
 * returns, so a match shows a call reached that slot. Also covers a controller missing one
 * page-table source and a source without a table factory.
 */
#include "LayerFixture.h"
#include "aax/AAX_VAutomationDelegate.h"
#include "aax/AAX_VController.h"
#include "aax/AAX_VTransport.h"
#include "aax/AAX_VViewContainer.h"

namespace
{
using HostWrappers = LayerFixture;
using aaxhost::recordedResult;

TEST_F (HostWrappers, WithoutHostInterfacesEveryOperationGivesItsFixedResult)
{
    AAX_VTransport transport (nullptr);
    double tempo = 0;
    int32_t n = 0, d = 0;
    int64_t t = 0;
    bool b = false;
    EXPECT_EQ (transport.GetTempo (&tempo), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ (transport.GetMeter (&n, &d), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ (transport.GetLoop (&b, &t, &t), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ (transport.HostOp13 (nullptr), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ (transport.GetTimelineSamplePosition (&t), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_EQ (transport.HostOp17 (nullptr), AAX_ERROR_UNIMPLEMENTED);

    AAX_VController controller (nullptr);
    float rate = 0;
    EXPECT_EQ (controller.GetSampleRate (&rate), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ (controller.PostPacket (3, &rate, 4), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ (controller.HostOp21 (nullptr, nullptr), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_EQ (controller.GetLayoutHint (&n), AAX_ERROR_UNIMPLEMENTED);
    int64_t out = 99;
    EXPECT_EQ (controller.HostOp23 (&out), AAX_ERROR_UNIMPLEMENTED);
    // HostOp23 clears its out value to 0 even when it cannot reach a host, and accepts a null out
    // pointer.
    EXPECT_EQ (out, 0);
    EXPECT_EQ (controller.HostOp23 (nullptr), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_EQ (controller.CreateTableCopyForEffect (0, 0, 0, 0), nullptr);
    EXPECT_EQ (controller.CreateTableCopyForLayoutFromFile (0, 0, 0, 0), nullptr);

    AAX_VAutomationDelegate automation (nullptr);
    EXPECT_EQ (automation.PostTouchRequest ("x"), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ (automation.HostOp10 (nullptr), AAX_ERROR_NULL_OBJECT);

    AAX_VViewContainer view (nullptr);
    uint32_t modifiers = 0;
    // An empty view container reports type 0 and a null pointer; HostOp7 answers 0 rather than an
    // error.
    EXPECT_EQ (view.GetType(), 0);
    EXPECT_EQ (view.GetPtr(), nullptr);
    EXPECT_EQ (view.GetModifiers (&modifiers), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_EQ (view.HostOp7 (nullptr), 0);
    EXPECT_EQ (view.HostOp8 (nullptr), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_EQ (view.HostOp13 (nullptr), AAX_ERROR_UNIMPLEMENTED);

    // Host services built with no arguments cannot trace.
    AAX_VHostServices bare;
    EXPECT_EQ (bare.Trace (1, "x"), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ (bare.HostOp6 (nullptr), AAX_ERROR_UNIMPLEMENTED);
}

TEST_F (HostWrappers, OperationsReachTheHostSlotsInOrder)
{
    auto* context = aaxhost::makeControllerContext (*host);
    {
        AAX_VController controller (context);
        float rate = 0;
        EXPECT_EQ (controller.GetSampleRate (&rate), 0);
        EXPECT_EQ (rate, 48000.0f);
        // The latency request reaches the host, which stores it.
        EXPECT_EQ (controller.SetSignalLatency (64), 0);
        EXPECT_EQ (host->latency, 64);

        // The calls run in this list's order, HostOp19 before 17, and each result must match the
        // slot it names.
        const std::vector<std::pair<AAX_Result, int>> forwarded = {
            { controller.HostOp4 (nullptr), 4 },   { controller.HostOp8 (nullptr), 8 },   { controller.HostOp12 (nullptr), 12 },
            { controller.HostOp14 (nullptr), 14 }, { controller.HostOp19 (nullptr), 19 }, { controller.HostOp17 (nullptr), 17 },
            { controller.HostOp18 (nullptr), 18 }, { controller.HostOp20 (nullptr), 20 }, { controller.HostOp22 (nullptr), 22 },
            { controller.HostOp24 (nullptr), 24 }, { controller.HostOp25 (nullptr), 25 },
        };
        for (const auto& [result, slot] : forwarded)
            EXPECT_EQ (result, recordedResult (slot));

        // HostOp21 takes two trailing integers that default to 0; the host records both argument
        // pairs.
        EXPECT_EQ (controller.HostOp21 (nullptr, nullptr, 5, 6), recordedResult (21));
        EXPECT_EQ (controller.HostOp21 (nullptr, nullptr), recordedResult (21));
        EXPECT_TRUE (host->called ("controller.21:5,6"));
        EXPECT_TRUE (host->called ("controller.21:0,0"));

        // A table copy for an effect goes through page-table slot 4 and one for a layout from file
        // through slot 7; the returned table forwards its own calls.
        auto table = controller.CreateTableCopyForEffect (1, 2, 3, 4);
        ASSERT_NE (table, nullptr);
        EXPECT_EQ (table->HostOp9 (nullptr), recordedResult (9));
        EXPECT_TRUE (host->called ("pageTables.4"));
        ASSERT_NE (controller.CreateTableCopyForLayoutFromFile (1, 2, 3, 4), nullptr);
        EXPECT_TRUE (host->called ("pageTables.7"));

        AAX_VTransport transport (context);
        double tempo = 0;
        int32_t n = 4, d = 4;
        EXPECT_EQ (transport.GetTempo (&tempo), 0);
        EXPECT_EQ (tempo, 120.0);
        EXPECT_EQ (transport.GetMeter (&n, &d), 0);
        // The host's meter replaces the 4 given in n with 3.
        EXPECT_EQ (n, 3);
        EXPECT_EQ (transport.HostOp11 (nullptr), recordedResult (11));
        EXPECT_EQ (transport.HostOp16 (nullptr), recordedResult (16));

        AAX_VAutomationDelegate automation (context);
        automation.PostTouchRequest ("TrimL");
        automation.PostSetValueRequest ("TrimL", 0.25);
        automation.PostReleaseRequest ("TrimL");
        // The three automation calls reach the host in order, the value recorded as 0.250000.
        EXPECT_EQ (host->automation, (std::vector<std::string> { "touch TrimL", "set TrimL 0.250000", "release TrimL" }));
    }
    context->Release();
}

TEST_F (HostWrappers, AControllerWithoutPageTableSourceServesEverythingElse)
{
    // With the first page-table interface disabled, the effect and layout copies are null, the
    // from-file copy still comes from the other source, and other controller calls such as the
    // stem format still work.
    host->disable (IID_IAAXPageTableControllerV1);
    auto* context = aaxhost::makeControllerContext (*host);
    {
        AAX_VController controller (context);
        EXPECT_EQ (controller.CreateTableCopyForEffect (0, 0, 0, 0), nullptr);
        EXPECT_EQ (controller.CreateTableCopyForLayout (0, 0, 0), nullptr);
        EXPECT_NE (controller.CreateTableCopyForEffectFromFile (0, 0, 0, 0, 0, 0), nullptr) << "source B is still there";
        int32_t format = 0;
        EXPECT_EQ (controller.GetOutputStemFormat (&format), 0);
        EXPECT_EQ (format, AAX_eStemFormat_Stereo);
    }
    context->Release();

    // A source without a factory is called with no table and yields a wrapper without interface.
    host->enableAll();
    auto* sourceOnly = aaxhost::makePageTableSourceOnly (*host);
    {
        AAX_VController controller (sourceOnly);
        // A context that is only a page-table source still yields a table wrapper, but with no
        // interface behind it the wrapper answers AAX_ERROR_UNIMPLEMENTED.
        auto table = controller.CreateTableCopyForEffect (0, 0, 0, 0);
        ASSERT_NE (table, nullptr);
        EXPECT_EQ (table->HostOp4 (nullptr), AAX_ERROR_UNIMPLEMENTED);
    }
    sourceOnly->Release();
}

TEST_F (HostWrappers, AViewContainerAnswersTypeParentAndModifiers)
{
    int parent = 0;
    auto* view = aaxhost::makeViewContainer (*host, &parent);
    {
        AAX_VViewContainer container (view);
        uint32_t modifiers = 0;
        // The test host's container is a native window whose pointer is the parent passed in;
        // HostOp12 is forwarded to its slot.
        EXPECT_EQ (container.GetType(), AAX_eViewContainer_Type_NativeWindow);
        EXPECT_EQ (container.GetPtr(), &parent);
        EXPECT_EQ (container.GetModifiers (&modifiers), 0);
        EXPECT_EQ (container.HostOp12 (nullptr), recordedResult (12));
    }
    view->Release();
}
} // namespace
