// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "host/Progress.h"

using namespace dronehost;

namespace {

// A pseudo-terminal: `stream` writes to its terminal side, drain() reads what arrived.
class Terminal {
public:
  Terminal() {
    // If no terminal can be opened, stream stays null, and the tests assert on that before they
    // write.
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) == 0)
      stream = fdopen(slave_, "w");
  }
  ~Terminal() {
    // fclose closes slave_ along with the stream, so slave_ is closed by itself only when fdopen
    // failed.
    if (stream) std::fclose(stream);
    else if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  std::string drain() {
    std::string text;
    pollfd p{master_, POLLIN, 0};
    char buf[4096];
    // Reads until 100 ms pass with nothing new, so an idle terminal gives an empty string instead
    // of blocking. Text still in the buffer of stream is not seen here.
    while (poll(&p, 1, 100) > 0 && (p.revents & POLLIN)) {
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) break;
      text.append(buf, static_cast<size_t>(n));
    }
    return text;
  }
  std::FILE* stream = nullptr;

private:
  int master_ = -1;
  int slave_ = -1;
};

size_t count(const std::string& text, char c) {
  size_t n = 0;
  for (char t : text) n += t == c;
  return n;
}

}  // namespace

TEST(Progress, NothingIsWrittenUnlessStderrIsATerminal) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    Progress p(file, 1000, false);
    EXPECT_FALSE(p.shown());
    p.update(500);
    p.finish();
  }
  // ftell counts buffered bytes too, so this needs no flush first.
  EXPECT_EQ(std::ftell(file), 0L);
  std::fclose(file);

  Terminal tty;
  ASSERT_NE(tty.stream, nullptr);
  {
    Progress p(tty.stream, 1000, true);  // -q
    EXPECT_FALSE(p.shown());
    p.update(500);
    p.finish();
  }
  // Without the flush, text left in the buffer would go unnoticed and the empty drain would prove
  // nothing.
  std::fflush(tty.stream);
  EXPECT_EQ(tty.drain(), "");
}

TEST(Progress, OnATerminalTheBarRedrawsOnlyWhenThePercentageMoves) {
  Terminal tty;
  ASSERT_NE(tty.stream, nullptr);
  Progress p(tty.stream, 1000, false);
  EXPECT_TRUE(p.shown());
  // Percentages are cut, not rounded: 509 of 1000 is 50.9 % and still counts as 50. Of the five
  // updates, those to 0, 500 and 5000 draw.
  p.update(0);
  p.update(4);      // still 0 %
  p.update(500);
  p.update(509);    // still 50 %
  p.update(5000);   // past the end: 100 %
  p.finish();       // already at 100 %: only the line end
  const std::string text = tty.drain();
  EXPECT_EQ(count(text, '%'), 3u) << text;  // three bars drawn
  EXPECT_NE(text.find("  0%"), std::string::npos) << text;
  EXPECT_NE(text.find(" 50%"), std::string::npos) << text;
  EXPECT_NE(text.find("100%"), std::string::npos) << text;
  EXPECT_EQ(text.back(), '\n');
}
