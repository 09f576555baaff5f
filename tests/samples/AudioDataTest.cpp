// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include "samples/AudioData.h"
#include "samples/TampuraSoundFile.h"

// Checks the bookkeeping behind loaded sound: how allocating sets plane pointers and counts, which
// sizes are refused without leaving a buffer, and when a sound file that failed to load may be
// tried again.
TEST(AudioData, PlanePointersFollowTheChannelCount) {
  AudioData mono;
  ASSERT_TRUE(mono.allocate(1, 10));
  EXPECT_EQ(mono.left, mono.data.get());
  EXPECT_EQ(mono.right, mono.data.get());
  EXPECT_EQ(mono.firstChannel, mono.data.get());
  EXPECT_EQ(mono.sampleCount, 10);

  AudioData stereo;
  ASSERT_TRUE(stereo.allocate(2, 10));
  EXPECT_EQ(stereo.right, stereo.data.get() + stereo.channelStride);
  EXPECT_EQ(stereo.channelStride, 10);
  EXPECT_EQ(stereo.sampleCount, 20);
  for (int i = 0; i < stereo.sampleCount; ++i) EXPECT_EQ(stereo.data[i], 0.0f);
}

TEST(AudioData, RefusesCountsOutsideItsFields) {
  AudioData d;
  EXPECT_FALSE(d.allocate(0, 10));
  EXPECT_FALSE(d.allocate(-1, 10));
  EXPECT_FALSE(d.allocate(2, -5));
  // Three times 1073741824 is 3221225472 samples, above the signed 32-bit limit of 2147483647.
  EXPECT_FALSE(d.allocate(3, 0x40000000));  // frames x channels overflows 32 bits
  EXPECT_EQ(d.data, nullptr);
  EXPECT_EQ(d.sampleCount, 0);
}

TEST(TampuraSoundFile, StartsUnloadedAndRetriesOnlyAfterUnload) {
  TampuraSoundFile file("/nonexistent/file.wav");
  EXPECT_EQ(file.data, nullptr);
  EXPECT_FALSE(file.loadAttempted);
  EXPECT_EQ(file.useCount, 0);

  EXPECT_EQ(file.obtainData(), nullptr);
  EXPECT_TRUE(file.loadAttempted);
  // Nothing was loaded, so there is no record to hand back, yet the call still clears
  // loadAttempted.
  EXPECT_EQ(file.unload(), nullptr);
  EXPECT_FALSE(file.loadAttempted);

  TampuraSoundFile empty("");
  EXPECT_EQ(empty.obtainData(), nullptr);
  EXPECT_TRUE(empty.loadAttempted);
}
