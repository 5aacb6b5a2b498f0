/*
 * Builds a processor and checks only the name it reports.
 */
#include "processor/Processor.h"

#include <gtest/gtest.h>

TEST (ProcessorSmoke, HasTheProductName)
{
    Processor p;
    EXPECT_EQ (p.getName(), "Oxlomaster");
}
