#include <gtest/gtest.h>

#include <cstring>

#include "gui/CFileSelector.h"

namespace {

const CFileType kTypes[] = {
    {"AIFF File", "AIFF", "aif", "aiff", "audio/aiff", "audio/x-aiff"},
    {"AIFC File", "AIFC", "aif", "aifc", "audio/x-aifc", nullptr},
    {"Wave File", "WAVE", "wav", "wav", "audio/wav", "audio/x-wav"},
};

class FileSelector : public ::testing::Test {
protected:
  void TearDown() override { CFileSelector::setDialog(nullptr); }

  CFileSelectRequest request(size_t size) {
    CFileSelectRequest r;
    r.title = "Choose a sound file";
    r.fileTypes = kTypes;
    r.fileTypeCount = 3;
    r.returnPath = buffer_;
    r.returnSize = size;
    return r;
  }

  char buffer_[32];
};

}  // namespace

TEST_F(FileSelector, TheChosenPathReachesTheBuffer) {
  const CFileSelectRequest* seen = nullptr;
  CFileSelector::setDialog([&](const CFileSelectRequest& r) -> std::optional<std::string> {
    seen = &r;
    return "/home/sa/Tampura.wav";
  });
  int effect = 0;
  CFileSelector selector(&effect);
  EXPECT_EQ(selector.getEffect(), &effect);
  CFileSelectRequest r = request(sizeof buffer_);
  EXPECT_EQ(selector.run(&r), 1);
  EXPECT_STREQ(buffer_, "/home/sa/Tampura.wav");
  ASSERT_EQ(seen, &r);
}

TEST_F(FileSelector, CancelTooLongAndEmptyAnswersGiveZero) {
  struct Case {
    std::optional<std::string> answer;
    size_t size;
  };
  const Case cases[] = {
      {std::nullopt, 32},
      {std::string(32, 'a'), 32},         // no room for the terminator
      {std::string("/a") + '\0' + "b", 32},  // would be cut to another name
      {std::string(), 32},
      {std::string("/x.wav"), 0},
  };
  CFileSelector selector(nullptr);
  for (const Case& c : cases) {
    CFileSelector::setDialog([&](const CFileSelectRequest&) { return c.answer; });
    std::memset(buffer_, 'z', sizeof buffer_);
    CFileSelectRequest r = request(c.size);
    EXPECT_EQ(selector.run(&r), 0) << c.answer.value_or("(cancel)");
    if (c.size > 0) {
      EXPECT_EQ(buffer_[0], '\0');
    } else {
      EXPECT_EQ(buffer_[0], 'z');  // a buffer of no size is not touched
    }
  }
  // The longest path that fits.
  CFileSelector::setDialog([](const CFileSelectRequest&) { return std::string(30, 'a'); });
  CFileSelectRequest r = request(31);
  EXPECT_EQ(selector.run(&r), 1);
  EXPECT_EQ(std::strlen(buffer_), 30u);
  EXPECT_EQ(selector.run(nullptr), 0);
}
