// One host's transcripts as tests, one a script; the build names the host, its scripts' folder and
// extension, and the suite (see add_transcript_tests).
#include "hostscript/transcript.h"

namespace {

#ifndef TRANSCRIPT_RUN_IN_WORK
#define TRANSCRIPT_RUN_IN_WORK false
#endif

const hostscript::TranscriptHost kHost{HOST_PROGRAM, TRANSCRIPTS, TRANSCRIPT_EXTENSION,
                                       TRANSCRIPT_RUN_IN_WORK};

class Transcript : public ::testing::TestWithParam<std::string> {};

TEST_P(Transcript, PrintsWhatItPins) { hostscript::check_transcript(kHost, GetParam()); }

INSTANTIATE_TEST_SUITE_P(TRANSCRIPT_SUITE, Transcript,
                         ::testing::ValuesIn(hostscript::transcripts(kHost)),
                         [](const auto& info) { return info.param; });

}  // namespace
