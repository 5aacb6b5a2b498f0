#pragma once

#include "AaxTestHost.h"
#include "aax/AAX_VHostServices.h"
#include <gtest/gtest.h>

/** A test host whose trace service the layer linked into the test binary
    reaches, and a check that every host object the test made is released. */
class LayerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        baseline = aaxhost::liveHostObjects();
        void* factory = nullptr;
        ASSERT_EQ (host->unknown()->QueryInterface (IID_IACFComponentFactory, &factory), 0);
        services = new AAX_VHostServices();
        services->createThrough (*static_cast<IACFComponentFactory*> (factory));
        static_cast<IACFComponentFactory*> (factory)->Release();
        AAX_VHostServices::SetGlobal (services);
    }

    void TearDown() override
    {
        AAX_VHostServices::SetGlobal (nullptr);
        delete services;
        EXPECT_EQ (host->unknownReferences(), 1u) << "a reference to the host unknown was kept";
        EXPECT_EQ (aaxhost::liveHostObjects(), baseline) << "a host object was leaked";
    }

    std::unique_ptr<aaxhost::Host> hostHolder = std::make_unique<aaxhost::Host>();
    aaxhost::Host* host = hostHolder.get();
    AAX_VHostServices* services = nullptr;
    int32_t baseline = 0;
};
