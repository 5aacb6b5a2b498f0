/*
 * Tests a packet dispatcher that, on each Dispatch, calls the handler of every dirty packet and
 * posts the bytes it wrote to the host at that packet's port through a controller. SetUp builds a
 * controller over a host context and binds the dispatcher to it. TearDown drops the controller and
 * the context before the base fixture counts the host's references and live objects. Worker is the
 * handler target for every test. It counts its calls and either writes a known pattern with a
 * chosen result or marks another packet dirty from inside Dispatch. The tests cover posting once,
 * failing handlers, reentry, marking from a second thread and having no controller.
 */
#include "LayerFixture.h"
#include "aax/AAX_CPacketDispatcher.h"
#include "aax/AAX_VController.h"
#include <thread>

namespace
{
// One Worker serves every packet a test registers, so calls counts invocations across all of them.
struct Worker
{
    AAX_CPacketDispatcher* dispatcher = nullptr;
    int calls = 0;
    // A test sets result to make fill report failure, which changes what the dispatcher posts.
    AAX_Result result = AAX_SUCCESS;

    // Writes a fixed 32-bit pattern so the posted bytes can be compared byte for byte with the
    // same int32.
    AAX_Result fill (AAX_CParamID, AAX_CPacket& packet)
    {
        ++calls;
        *packet.GetPtr<int32_t>() = 0x01020304;
        return result;
    }

    AAX_Result reenter (AAX_CPacket& packet)
    {
        ++calls;
        // Dispatch must still return here, and the test expects exactly two packets from one pass:
        // "other" sorts before "p", so it has already run, and marking it again only takes effect
        // on a later Dispatch.
        dispatcher->SetDirty ("other"); // from inside the dispatcher's lock
        *packet.GetPtr<double>() = 0.5;
        return AAX_SUCCESS;
    }
};

struct Dispatcher : LayerFixture
{
    void SetUp() override
    {
        LayerFixture::SetUp();
        // The returned context carries a reference that TearDown releases.
        context = aaxhost::makeControllerContext (*host);
        controller = std::make_unique<AAX_VController> (context);
        // WithoutAControllerNothingIsPosted initializes again with a null controller to show that
        // Dispatch then fails.
        dispatcher.Initialize (controller.get(), nullptr);
        worker.dispatcher = &dispatcher;
    }
    void TearDown() override
    {
        // The controller goes before the context and before the base TearDown, so anything it
        // holds from the host is gone when references and live objects are compared.
        controller.reset();
        context->Release();
        LayerFixture::TearDown();
    }

    IACFUnknown* context = nullptr;
    std::unique_ptr<AAX_VController> controller;
    AAX_CPacketDispatcher dispatcher;
    Worker worker;
};

TEST_F (Dispatcher, DirtyPacketsArePostedOnceWithTheBytesTheHandlerWrote)
{
    // A newly registered packet starts dirty: the first Dispatch posts it without any SetDirty.
    dispatcher.RegisterPacket ("bypass", 3, AAX_CPacketHandler<Worker> (&worker, &Worker::fill));
    EXPECT_EQ (dispatcher.Dispatch(), 0);
    ASSERT_EQ (host->packets.size(), 1u);
    EXPECT_EQ (host->packets[0].port, 3);
    const int32_t expected = 0x01020304;
    // The four posted bytes are the int32 in the machine's own byte order.
    EXPECT_EQ (host->packets[0].bytes, std::vector<uint8_t> (reinterpret_cast<const uint8_t*> (&expected), reinterpret_cast<const uint8_t*> (&expected) + 4));

    EXPECT_EQ (dispatcher.Dispatch(), 0);
    EXPECT_EQ (host->packets.size(), 1u) << "clean packets are not posted again";
    // Unknown and null identifiers return 0 and mark nothing, as the next Dispatch posts nothing.
    EXPECT_EQ (dispatcher.SetDirty ("never registered"), 0);
    EXPECT_EQ (dispatcher.SetDirty (nullptr), 0);
    dispatcher.Dispatch();
    EXPECT_EQ (host->packets.size(), 1u);

    dispatcher.SetDirty ("bypass");
    dispatcher.Dispatch();
    EXPECT_EQ (host->packets.size(), 2u);
}

TEST_F (Dispatcher, AFailingHandlerLeavesItsPacketCleanAndUnposted)
{
    worker.result = AAX_ERROR_NULL_OBJECT;
    dispatcher.RegisterPacket ("p", 1, AAX_CPacketHandler<Worker> (&worker, &Worker::fill));
    dispatcher.Dispatch();
    dispatcher.Dispatch();
    // The failing handler is called once only: its packet counts as clean afterwards, so the
    // second Dispatch neither retries nor posts it.
    EXPECT_EQ (worker.calls, 1);
    EXPECT_TRUE (host->packets.empty());

    AAX_CPacketHandler<Worker> empty (nullptr, &Worker::fill);
    AAX_CPacket packet (0);
    // A handler made with a null object returns AAX_ERROR_NULL_OBJECT instead of calling the
    // member.
    EXPECT_EQ (empty.Call ("p", packet), AAX_ERROR_NULL_OBJECT);
}

TEST_F (Dispatcher, AHandlerMayReenterTheDispatcher)
{
    dispatcher.RegisterPacket ("p", 2, AAX_CPacketHandler<Worker> (&worker, &Worker::reenter));
    dispatcher.RegisterPacket ("other", 4, AAX_CPacketHandler<Worker> (&worker, &Worker::fill));
    EXPECT_EQ (dispatcher.Dispatch(), 0);
    ASSERT_EQ (host->packets.size(), 2u);
    // Port 4 belongs to "other", which sorts before "p".
    EXPECT_EQ (host->packets[0].port, 4) << "handlers run in identifier order";
    EXPECT_EQ (host->packets[1].bytes.size(), sizeof (double));
}

TEST_F (Dispatcher, MarkingAndDispatchingFromTwoThreads)
{
    dispatcher.RegisterPacket ("p", 2, AAX_CPacketHandler<Worker> (&worker, &Worker::fill));
    // SetDirty races Dispatch here, so the only thing checked is that at least one packet got
    // through. The exact count depends on how the threads interleave.
    std::thread marker ([this] {
        for (int i = 0; i < 2000; ++i)
            dispatcher.SetDirty ("p");
    });
    for (int i = 0; i < 2000; ++i)
        dispatcher.Dispatch();
    marker.join();
    EXPECT_GE (host->packets.size(), 1u);
}

TEST_F (Dispatcher, WithoutAControllerNothingIsPosted)
{
    dispatcher.Initialize (nullptr, nullptr);
    dispatcher.RegisterPacket ("p", 2, AAX_CPacketHandler<Worker> (&worker, &Worker::fill));
    // With no controller, Dispatch reports AAX_ERROR_NULL_OBJECT and GenerateSingleValuePacket
    // does the same.
    EXPECT_EQ (dispatcher.Dispatch(), AAX_ERROR_NULL_OBJECT);
    EXPECT_TRUE (host->packets.empty());
    AAX_CPacket packet (0);
    EXPECT_EQ (dispatcher.GenerateSingleValuePacket ("p", packet), AAX_ERROR_NULL_OBJECT);
}
} // namespace
