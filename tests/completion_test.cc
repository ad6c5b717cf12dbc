// The bash completions against the programs they complete: mojak-text's against its option
// table (the options, their shortened names as getopt_long reads them, the values offered),
// mojak's against what its option reader accepts; both offer the library's dictionary files.
#include <getopt.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "console/option_messages.h"
#include "mojak/mojak.h"
#include "mojak_text/options.h"
#include "program_run.h"

namespace mojak::testing {
namespace {

using Words = std::vector<std::string>;
using Offered = std::set<std::string>;

std::string quoted(const std::string& word) {
  std::string q = "'";
  for (const char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class Completion : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    put_file("a" + std::string(kDictionaryExtension), "");
    put_file("notes.txt", "");
    std::filesystem::create_directory(cwd_ / "sub");
  }

  // What the completion function \a function offers for each command line, the cursor after
  // its last word ("" for a new word), called as bash calls it, in the scratch directory.
  // The programs are named by a path where none lies, so that no installed dictionary shows.
  std::vector<Offered> offered(const std::string& function, const std::vector<Words>& lines) {
    std::string script = "cd " + quoted(cwd_) + " || exit 1\n";
    for (const char* file : {"mojak", "mojak-text"})
      script += "source " + quoted(std::string(MOJAK_SOURCE_DIR "/completion/") + file) + "\n";
    script += "compopt() { :; }\n";  // only a completion that readline runs may call it
    for (const Words& words : lines) {
      script += "COMP_WORDS=(./none/" + quoted(words[0]);
      for (std::size_t i = 1; i < words.size(); ++i) script += " " + quoted(words[i]);
      script += ")\nCOMP_CWORD=" + std::to_string(words.size() - 1) + "\nCOMPREPLY=()\n" +
                function + "\nprintf '%s\\n' \"${COMPREPLY[@]}\" '(end)'\n";
    }
    const std::filesystem::path path = root_ / "complete.sh";
    std::ofstream(path) << script;
    std::vector<Offered> result(1);
    FILE* bash = popen(("bash " + quoted(path)).c_str(), "r");
    if (bash == nullptr) {
      ADD_FAILURE() << "cannot run bash";
      return {};
    }
    char line[4096];
    while (std::fgets(line, sizeof line, bash) != nullptr) {
      std::string word(line);
      if (word.ends_with('\n')) word.pop_back();
      if (word == "(end)") {
        result.emplace_back();
      } else {
        result.back().insert(word);
      }
    }
    EXPECT_EQ(pclose(bash), 0);
    result.pop_back();
    EXPECT_EQ(result.size(), lines.size()) << script;
    result.resize(lines.size());
    return result;
  }
  Offered offered(const std::string& function, const Words& words) {
    return offered(function, std::vector<Words>{words})[0];
  }

  // Whether mojak accepts \a argument, alone or with a value attached: it warns of nothing
  // before the help that follows it ends the run.
  bool mojak_accepts(const std::string& argument) {
    for (const std::string& given : {argument, argument + "x"}) {
      const Finished f = run({given, "-h"});
      EXPECT_EQ(f.status, 0) << given;
      if (f.out.find(console::messages::kOptionRefused) == std::string::npos) return true;
    }
    return false;
  }

  const Offered dictionaries_here{"a" + std::string(kDictionaryExtension), "sub"};
};

const text::OptionSpec* option_with_value(int value) {
  for (const text::OptionSpec& o : text::kOptionTable)
    if (o.value == value) return &o;
  return nullptr;
}

// The option that mojak-text reads --TYPED as; none when it is unknown or ambiguous.
const text::OptionSpec* read_as(const std::string& typed) {
  std::string program = "mojak-text", argument = "--" + typed, value = "x";
  char* argv[] = {program.data(), argument.data(), value.data(), nullptr};
  opterr = 0;
  optind = 0;
  const int c = getopt_long(3, argv, ":", text::long_options(), nullptr);
  return c == '?' ? nullptr : option_with_value(c);
}

TEST_F(Completion, MojakTextOffersTheOptionsOfItsTable) {
  Offered short_options, long_options;
  for (const text::OptionSpec& o : text::kOptionTable) {
    long_options.insert("--" + std::string(o.name) + (o.takes_value ? "=" : ""));
    if (o.value < text::kSeed) short_options.insert({'-', static_cast<char>(o.value)});
  }
  Offered every = short_options;
  every.insert(long_options.begin(), long_options.end());
  const std::vector<Offered> got = offered(
      "_mojak_text", {{"mojak-text", "-"}, {"mojak-text", "--"}, {"mojak-text", "-i", "a", "--"}});
  EXPECT_EQ(got[0], every);
  EXPECT_EQ(got[1], long_options);
  EXPECT_EQ(got[2], long_options);
  // --help shows them all too.
  const std::string help = text::help_text();
  for (const std::string& o : every) {
    const std::string name = o.ends_with('=') ? o.substr(0, o.size() - 1) : o;
    EXPECT_NE(help.find(name), std::string::npos) << name;
  }
}

TEST_F(Completion, MojakTextOffersTheValuesOfTheOptionItReads) {
  // What each option that takes a value is offered: dictionaries and folders, any file, a
  // value of its table, or nothing (a number).
  const auto values_of = [this](const text::OptionSpec* o) {
    Offered values;
    if (o == nullptr || !o->takes_value) return values;
    switch (o->value) {
      case 'i':
        return dictionaries_here;
      case 'o':
      case text::kAvoid:
        return Offered{"a" + std::string(kDictionaryExtension), "notes.txt", "sub"};
      case text::kDictionaryEncoding:
        values.insert(std::string(text::kAutomaticEncoding));
        [[fallthrough]];
      case 'e':
        for (const text::EncodingName& e : text::kEncodingNames) values.insert(std::string(e.name));
        return values;
      case 'f':
        for (const text::FormatName& f : text::kFormatNames) values.insert(std::string(f.name));
        return values;
      case text::kPaper:
        for (const text::PaperName& p : text::kPaperNames) values.insert(std::string(p.name));
        return values;
      case text::kRuby:
        for (const std::string_view form : text::ruby_form_names())
          values.insert(std::string(form));
        return values;
      case text::kRubyFor:
        for (const std::string_view level : text::kRubyLevelNames)
          values.insert(std::string(level));
        return values;
      case text::kMecabOption:
        return Offered{"sub"};
    }
    return values;
  };
  // Every shortened form of every long name as getopt_long reads it (where it is ambiguous, as
  // --dict is, nothing), and every short option.
  std::vector<Words> lines;
  std::vector<std::string> shown;
  std::vector<Offered> expected;
  for (const text::OptionSpec& o : text::kOptionTable) {
    const std::string name = o.name;
    for (std::size_t n = 1; n <= name.size(); ++n) {
      const std::string typed = name.substr(0, n);
      lines.push_back({"mojak-text", "--" + typed, "=", ""});
      shown.push_back("--" + typed + "=");
      expected.push_back(values_of(read_as(typed)));
    }
    if (o.value < text::kSeed) {
      const std::string letter{'-', static_cast<char>(o.value)};
      lines.push_back({"mojak-text", letter, ""});
      shown.push_back(letter + " ");
      expected.push_back(values_of(&o));
    }
  }
  const std::vector<Offered> got = offered("_mojak_text", lines);
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(got[i], expected[i]) << "after " << shown[i];
}

TEST_F(Completion, MojakTextOffersDictionariesToCheck) {
  const std::vector<Offered> got = offered("_mojak_text", {{"mojak-text", "--check", ""},
                                                           {"mojak-text", "--check", "--", ""},
                                                           {"mojak-text", "--", "--check", ""},
                                                           {"mojak-text", ""}});
  EXPECT_EQ(got[0], dictionaries_here);
  EXPECT_EQ(got[1], dictionaries_here);
  EXPECT_EQ(got[2], Offered{});  // after "--" no option is read
  EXPECT_EQ(got[3], Offered{});
}

TEST_F(Completion, MojakOffersTheOptionsItAccepts) {
  const std::vector<Offered> got =
      offered("_mojak", {{"mojak", "-"}, {"mojak", "-i", ""}, {"mojak", "-o", ""}});
  ASSERT_FALSE(got[0].empty());
  for (const std::string& option : got[0]) EXPECT_TRUE(mojak_accepts(option)) << option;
  // Every letter it accepts is offered (in lower case, which means the same as upper case).
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const std::string option{'-', letter};
    if (mojak_accepts(option)) {
      EXPECT_TRUE(got[0].contains(option)) << option;
    }
  }
  EXPECT_EQ(got[1], dictionaries_here);
  EXPECT_EQ(got[2], (Offered{"a" + std::string(kDictionaryExtension), "notes.txt", "sub"}));
}

}  // namespace
}  // namespace mojak::testing
