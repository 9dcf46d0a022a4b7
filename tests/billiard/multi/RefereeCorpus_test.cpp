// Writes the rulings of seeded matches (the device rules refereeing the room)
// as a corpus for the service's referee to rule on again; see
// tests/scripts/referee_agreement.sh. Without REFEREE_CORPUS_DIR the corpus
// goes to the test artefacts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "OnlineClient.h"

TEST(RefereeCorpus, SeededMatchesGiveOneRulingPerShotEndingInTheResult) {
    const char* env = std::getenv("REFEREE_CORPUS_DIR");
    const std::filesystem::path dir = env && *env ? std::filesystem::path(env)
                                                  : std::filesystem::path(TEST_OUTPUT_DIR) / "referee_corpus";
    std::filesystem::create_directories(dir);
    for (int seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        OnlineDuel duel(seed);
        ASSERT_TRUE(duel.runToEnd());
        const auto& rulings = duel.room.rulings;
        ASSERT_EQ(rulings.size(), duel.run.shots.size());
        ASSERT_FALSE(rulings.empty());
        for (std::size_t i = 0; i + 1 < rulings.size(); ++i) EXPECT_EQ(rulings[i]["after"], rulings[i + 1]["before"]);
        EXPECT_TRUE(rulings.back()["after"].is_null());
        EXPECT_EQ(rulings.back()["winner"], duel.room.winner);
        const nlohmann::json match = {{"seed", seed}, {"first", duel.room.turns.front()}, {"rulings", rulings}};
        std::ofstream(dir / ("match_" + std::to_string(seed) + ".json")) << match.dump() << "\n";
    }
}
