// Records handed to the pipe's thread come back in the order written,
// across many blocks and with a record larger than a block; a failure of
// the reading thread comes out of the writing thread, and nothing after it
// is read.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/record_pipe.h"

namespace {

TEST(RecordPipe, RecordsComeBackInTheirOrderAcrossBlocks) {
    // 100,000 records of a number and a text of (number % 300) letters: about
    // 15 MB in blocks of 256 KiB, far more than the eight that may wait.
    // Record 50,000 carries a text of 300,000 letters, larger than a block.
    std::vector<std::pair<int, std::size_t>> read;
    long letters_wrong = 0;
    record_pipe pipe([&](record_block& block) {
        while (!block.read_all()) {
            const int n = block.get<int>();
            const std::string_view text = block.get_text();
            for (const char c : text)
                if (c != static_cast<char>('a' + n % 26)) ++letters_wrong;
            read.emplace_back(n, text.size());
        }
    });
    for (int n = 0; n < 100000; ++n) {
        const std::string text(n == 50000 ? 300000 : static_cast<std::size_t>(n % 300),
                               static_cast<char>('a' + n % 26));
        record_block& r = pipe.room(sizeof(int) + record_block::text_room(text.size()));
        r.put(n);
        r.put_text(text);
    }
    pipe.finish();
    ASSERT_EQ(read.size(), 100000u);
    for (int n = 0; n < 100000; ++n) {
        ASSERT_EQ(read[static_cast<std::size_t>(n)].first, n);
        ASSERT_EQ(read[static_cast<std::size_t>(n)].second, n == 50000 ? 300000u : static_cast<std::size_t>(n % 300));
    }
    EXPECT_EQ(letters_wrong, 0);
}

TEST(RecordPipe, TheReadingThreadsFailureComesOutOfTheWritingThread) {
    // The reader fails at record 5,000; the writer writes up to 200,000
    // records of 1 KiB (200 MB, far more than may wait) and must be
    // stopped by the failure, before its finish or at it.
    int last_read = -1;
    int written = 0;
    {
        record_pipe pipe([&](record_block& block) {
            while (!block.read_all()) {
                const int n = block.get<int>();
                block.get_text();
                if (n == 5000) throw std::runtime_error("record 5000");
                last_read = n;
            }
        });
        const std::string text(1024, 'x');
        EXPECT_THROW(
            {
                for (; written < 200000; ++written) {
                    record_block& r = pipe.room(sizeof(int) + record_block::text_room(text.size()));
                    r.put(written);
                    r.put_text(text);
                }
                pipe.finish();
            },
            std::runtime_error);
    }
    EXPECT_EQ(last_read, 4999);
    EXPECT_LT(written, 200000);
}

}  // namespace
