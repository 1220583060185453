#pragma once

#include "ParameterTable.h"
#include "PluginSession.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

/** Each test on a fresh session of the built Veln.so at 44100 Hz in blocks of 512 frames. */
class VelnPlugin : public ::testing::Test
{
protected:
    static constexpr double sampleRate = PluginSession::defaultSampleRate;
    static constexpr int32_t blockSize = PluginSession::announcedBlockSize;

    void SetUp() override { ASSERT_TRUE (session.isLoaded()); }

    PluginSession session;
    VstHost& host = session.host();
};
