/*
 * Checks that WriteConsoleText writes each text whole and under the lock of OpenMP's unnamed
 * critical section. Both tests capture standard output around a parallel region and look at the
 * result once the threads have joined. The first cuts the output back into texts, the second uses
 * atomic flags to learn whether a write got past a held lock.
 */
#include "services/ConsoleOutput.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <atomic>
#include <chrono>
#include <map>
#include <sstream>
#include <string>
#include <thread>

namespace
{

TEST(ConsoleOutput, TextsFromEightThreadsComeOutWhole)
{
    const int kThreads = 8;
    const int kTextsPerThread = 200;
    // Long texts with their thread's letter throughout, several lines each.
    const auto Text = [](int nThread, int nText) {
        const std::string strBody(300, static_cast<char>('a' + nThread));
        return "<warning>" + std::to_string(nThread) + ":" + strBody + "\n" + strBody + "|" + std::to_string(nText) +
               "\n";
    };

    testing::internal::CaptureStdout();
#pragma omp parallel for num_threads(kThreads) schedule(static, 1)
    // A chunk size of one deals the eight iterations out singly, so a full team has one writer per
    // letter.
    for (int nThread = 0; nThread < kThreads; ++nThread)
    {
        for (int nText = 0; nText < kTextsPerThread; ++nText)
            WriteConsoleText(Text(nThread, nText).c_str());
    }
    const std::string strOutput = testing::internal::GetCapturedStdout();

    // Cut the output into texts again: each is two lines, and each must be
    // one of the texts printed, in its thread's order.
    std::istringstream lines(strOutput);
    std::string strFirst;
    std::string strSecond;
    std::map<int, int> nextText;
    int nTexts = 0;
    while (std::getline(lines, strFirst) && std::getline(lines, strSecond))
    {
        // "<warning>" fills indexes 0 to 8, so the thread digit is at index 9 and the colon at 10.
        // One digit is enough only while there are at most ten threads.
        ASSERT_GE(strFirst.size(), 11u) << strFirst;
        const int nThread = strFirst[9] - '0';
        ASSERT_TRUE(nThread >= 0 && nThread < kThreads) << strFirst;
        // A new map entry starts at 0, so each thread's texts must appear as 0, 1, 2 and so on.
        const int nText = nextText[nThread]++;
        ASSERT_EQ(strFirst + "\n" + strSecond + "\n", Text(nThread, nText)) << "text " << nTexts << " is broken";
        ++nTexts;
    }
    EXPECT_EQ(nTexts, kThreads * kTextsPerThread);
}

TEST(ConsoleOutput, TheWriteWaitsForTheLockTheImageWritersTake)
{
    // Keeps the runtime from choosing a smaller team, as the test needs one thread on each side of
    // the lock.
    omp_set_dynamic(0);
    std::atomic<bool> bHeld{false};
    std::atomic<bool> bLeaving{false};
    std::atomic<bool> bPrintedWhileHeld{false};
    int nThreads = 0;
    testing::internal::CaptureStdout();
#pragma omp parallel num_threads(2)
    {
#pragma omp single nowait
        nThreads = omp_get_num_threads();
        if (omp_get_thread_num() == 0)
        {
            // What an image writer does while it creates a compressor.
#pragma omp critical
            {
                bHeld = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                // Set before the lock is released, so a write that waited for the lock finds it
                // true afterwards.
                bLeaving = true;
            }
        }
        else
        {
            // The write must not start before the lock is taken, or it could finish without ever
            // meeting it.
            while (!bHeld)
                std::this_thread::yield();
            WriteConsoleText("<alert>after the writer\n");
            bPrintedWhileHeld = !bLeaving;
        }
    }
    const std::string strOutput = testing::internal::GetCapturedStdout();
    ASSERT_EQ(nThreads, 2);
    EXPECT_FALSE(bPrintedWhileHeld) << "the console took a lock of its own";
    EXPECT_EQ(strOutput, "<alert>after the writer\n") << "the text is written unchanged, tag included";
}

} // namespace
