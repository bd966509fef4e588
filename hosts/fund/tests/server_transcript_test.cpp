// The fund transcripts once more on a database server through --odbc, when OPTDESK_TEST_ODBC names
// one (scripts/with-server.sh): each script on a fresh database made from the server's template,
// which holds the schema. Where the server's own words differ from the embedded database's (its
// error texts), SCRIPT.server.out holds what the script prints there.
#include <cstdlib>

#include "hostscript/transcript.h"
#include "pb/transaction.h"

namespace {

// Runs statements that refuse to run inside a transaction (CREATE and DROP DATABASE).
class ServerAdmin {
 public:
  ServerAdmin() {
    admin_.dbms = "ODBC";
    admin_.dbparm = std::string("ConnectString='") + std::getenv("OPTDESK_TEST_ODBC") + "'";
    const char* password = std::getenv("OPTDESK_ODBC_PASSWORD");
    admin_.logpass = password ? password : "";
    admin_.autocommit = true;
  }
  bool run(const std::string& statement) {
    if (!admin_.connected() && !admin_.connect()) return false;
    admin_.execute_immediate(statement);
    return admin_.sqlcode == 0;
  }
  const std::string& error() const { return admin_.sqlerrtext; }

 private:
  pb::Transaction admin_;
};

std::string database_of(const std::string& transcript) { return "fund_" + transcript; }

const hostscript::TranscriptHost kHost{HOST_PROGRAM, TRANSCRIPTS, TRANSCRIPT_EXTENSION, true};

hostscript::TranscriptVariant on_server() {
  hostscript::TranscriptVariant variant;
  variant.name = "server";
  // The script's database, in memory or in a file, is the server's database of this script.
  variant.adapt_options = [](const std::string& name, std::vector<std::string> options) {
    std::vector<std::string> adapted;
    for (size_t i = 0; i < options.size(); ++i) {
      if (options[i] == "--db") {
        ++i;
        continue;
      }
      adapted.push_back(options[i]);
    }
    adapted.push_back("--odbc");
    adapted.push_back(std::string(std::getenv("OPTDESK_TEST_ODBC")) +
                      ";Database=" + database_of(name));
    return adapted;
  };
  return variant;
}

class ServerTranscript : public ::testing::TestWithParam<std::string> {};

TEST_P(ServerTranscript, PrintsWhatItPins) {
  if (!std::getenv("OPTDESK_TEST_ODBC"))
    GTEST_SKIP() << "no server: run under scripts/with-server.sh";
  const std::string db = "\"" + database_of(GetParam()) + "\"";
  ServerAdmin admin;
  ASSERT_TRUE(admin.run("DROP DATABASE IF EXISTS " + db)) << admin.error();
  ASSERT_TRUE(
      admin.run("CREATE DATABASE " + db + " TEMPLATE " + std::getenv("OPTDESK_TEST_TEMPLATE")))
      << admin.error();
  const hostscript::TranscriptVariant variant = on_server();
  hostscript::check_transcript(kHost, GetParam(), &variant);
  EXPECT_TRUE(admin.run("DROP DATABASE " + db)) << admin.error();
}

INSTANTIATE_TEST_SUITE_P(FundHostServer, ServerTranscript,
                         ::testing::ValuesIn(hostscript::transcripts(kHost)),
                         [](const auto& info) { return info.param; });

}  // namespace
