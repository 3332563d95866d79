// FileStreamBuf: what reaches the descriptor, and when, as the other end of a pipe sees it.
#include "util/file_stream_buf.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/observed_pipe.h"

namespace fdpreserve {
namespace {

using testing::ObservedPipe;

TEST(FileStreamBuf, WritesOnlyWhenFlushedAndAlwaysInOrder) {
    ObservedPipe pipe;
    FileStreamBuf buffer(pipe.writeEnd());
    std::ostream out(&buffer);

    out << "A,B\n";
    EXPECT_EQ(pipe.received(), "") << "put bytes wait in the buffer";
    out.flush();
    EXPECT_EQ(pipe.received(), "A,B\n");

    // An echoed line goes out at once, after whatever was put before it and is still waiting.
    out << "pending ";
    ASSERT_TRUE(buffer.putAndFlush("B,C\n", 4));
    EXPECT_EQ(pipe.received(), "A,B\npending B,C\n");
    ASSERT_TRUE(buffer.putAndFlush("\n", 1));
    EXPECT_EQ(pipe.received(), "A,B\npending B,C\n\n") << "with nothing waiting, too";

    // Longer than the whole buffer: what waits goes first, then the long text.
    const std::string longText(100000, 'x');
    out << "head,";
    std::string expected = pipe.received() + "head," + longText.substr(0, 60000);
    ASSERT_TRUE(buffer.putAndFlush(longText.data(), 60000));
    EXPECT_EQ(pipe.received(), expected);
    out << longText.substr(60000) << "\nend";
    out.flush();
    expected += longText.substr(60000) + "\nend";
    EXPECT_EQ(pipe.received(), expected);
    EXPECT_EQ(buffer.error(), 0);
}

}  // namespace
}  // namespace fdpreserve
