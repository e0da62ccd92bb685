// The statements' thread of the copy to a server: tasks run one at a time in
// the order given, and a task's error comes back once, to the caller's next
// wait, while the destructor waits for the task still running.
#include "dbconvert/Relais.h"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <gtest/gtest.h>

using namespace dbconvert;

TEST(Relais, runsTasksInTurnAndGivesBackATasksErrorOnce)
{
    Relais relais;
    std::atomic<int> enCours{0};
    std::vector<int> ordre;
    for (int i = 0; i < 20; ++i) {
        relais.lancer([&, i] {
            EXPECT_EQ(enCours.fetch_add(1), 0); // never two at once
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            ordre.push_back(i);
            enCours.fetch_sub(1);
        });
    }
    relais.attendre();
    ASSERT_EQ(ordre.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(ordre[i], i);

    relais.lancer([] { throw std::runtime_error("refusé"); });
    bool suivante = false;
    EXPECT_THROW(relais.lancer([&] { suivante = true; }), std::runtime_error);
    EXPECT_FALSE(suivante); // the task after a failed one never starts
    EXPECT_NO_THROW(relais.attendre());
}

TEST(Relais, theDestructorWaitsForTheRunningTask)
{
    std::atomic<bool> fini{false};
    {
        Relais relais;
        relais.lancer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            fini = true;
        });
    }
    EXPECT_TRUE(fini);
}
