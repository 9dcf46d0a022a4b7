// The services' referee: one request per line on standard input, one answer
// per line on standard output, until standard input ends. See ShotReferee.h.
#include <cstdio>
#include <string>

#include "Log.h"
#include "ShotReferee.h"

int main() {
    // Standard output carries only answers; the match's own log lines go nowhere.
    Log::setSink([](const std::string&) {});
    ShotReferee referee;
    std::string line;
    bool tooLong = false;
    for (int c = std::getchar();; c = std::getchar()) {
        if (c == EOF && line.empty() && !tooLong) break;
        if (c == '\n' || c == EOF) {
            const std::string answer = tooLong ? ShotReferee::tooLongAnswer() : referee.answerLine(line);
            std::fputs(answer.c_str(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
            line.clear();
            tooLong = false;
            if (c == EOF) break;
            continue;
        }
        if (tooLong) continue;
        line.push_back(static_cast<char>(c));
        // A line past the limit is answered once it ends, without keeping it.
        if (line.size() > ShotReferee::MAX_LINE) {
            tooLong = true;
            line.clear();
        }
    }
    return 0;
}
