// The readings of a dictionary's texts, and their table form.
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/encoding.h"
#include "mojak/mojak.h"

namespace mojak {

namespace detail {

// Holds the readings of a dictionary's texts, each split into words with a surface and an optional
// reading, and converts them to and from a tab-separated UTF-8 table. A text is looked up by its
// section, whether it is a joined form, and its words' surfaces strung together. parse() checks
// each line and stores it through add(); find() and table() read what was stored. Copies of a
// Readings share one data object, and add() first takes a copy of it when others hold it too. A
// moved-from object has no data and reads as empty.
struct ReadingsData {
  // By section and form (section * 2, + 1 for a joined form): each text's words.
  std::array<std::map<std::string, std::vector<Word>, std::less<>>, 14> texts;
  // The entries of all the maps together; add() raises it only for a new key.
  std::size_t size = 0;
};

}  // namespace detail

namespace {

constexpr std::string_view kOpen = "\xe3\x80\x8a";   // 《
constexpr std::string_view kClose = "\xe3\x80\x8b";  // 》

constexpr int kSections = 7;

// Gives 0 to 13 for sections 0 to 6: section 3 is slot 6 plain and slot 7 joined. The caller
// checks the section, since nothing here bounds it.
std::size_t slot_of(int section, bool joined) {
  return static_cast<std::size_t>(section) * 2 + (joined ? 1 : 0);
}

// Why \a text cannot stand in a word of the table form, or null when it can.
const char* unwritable(std::string_view text) {
  // The table form has no escapes, so a word holding one of its separators could not be read back.
  if (text.find_first_of("\t\r\n") != std::string_view::npos) return "a tab or a line end";
  if (text.find(kOpen) != std::string_view::npos || text.find(kClose) != std::string_view::npos)
    return "\xe3\x80\x8a or \xe3\x80\x8b";
  return nullptr;
}

bool valid_utf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const core::Utf8Character c = core::utf8_character(text.substr(at));
    if (c.status != core::Utf8Character::Status::character) return false;
    at += c.size;
  }
  return true;
}

[[noreturn]] void malformed(const std::string& message, const std::string& name, int line) {
  throw Error(Error::Code::invalid_argument, message, name, line);
}

}  // namespace

Readings::Readings() : data_(std::make_shared<detail::ReadingsData>()) {}
Readings::~Readings() = default;
Readings::Readings(const Readings&) = default;
Readings::Readings(Readings&&) noexcept = default;
Readings& Readings::operator=(const Readings&) = default;
Readings& Readings::operator=(Readings&&) noexcept = default;

// Checks every word before touching the data, so a refused word leaves the readings as they were.
// A text already present gets the new words in place of its old ones.
void Readings::add(int section, bool joined, std::vector<Word> words) {
  if (section < 0 || section >= kSections)
    throw Error(Error::Code::invalid_argument,
                "a section of readings must be 0 to 6, not " + std::to_string(section));
  std::string text;
  for (const Word& word : words) {
    if (word.surface.empty())
      throw Error(Error::Code::invalid_argument, "a word of readings has an empty surface");
    for (const std::string* part : {&word.surface, &word.reading})
      if (const char* why = unwritable(*part))
        throw Error(Error::Code::invalid_argument,
                    std::string("a word of readings holds ") + why + ": " + *part);
    text += word.surface;
  }
  // Copies share the data until one of them changes.
  if (!data_) {
    data_ = std::make_shared<detail::ReadingsData>();
  } else if (data_.use_count() > 1) {
    data_ = std::make_shared<detail::ReadingsData>(*data_);
  }
  auto& texts = data_->texts[slot_of(section, joined)];
  auto [at, added] = texts.insert_or_assign(std::move(text), std::move(words));
  (void)at;
  if (added) ++data_->size;
}

// The pointer leads into the shared data, so it lasts no longer than that data does, and a later
// add() of the same text may change the words behind it.
const std::vector<Word>* Readings::find(int section, bool joined, std::string_view text) const {
  if (!data_ || section < 0 || section >= kSections) return nullptr;
  const auto& texts = data_->texts[slot_of(section, joined)];
  const auto at = texts.find(text);
  return at == texts.end() ? nullptr : &at->second;
}

std::size_t Readings::size() const { return data_ ? data_->size : 0; }

Readings Readings::parse(std::string_view table, const std::string& name) {
  Readings readings;
  int line_number = 0;
  while (!table.empty()) {
    ++line_number;
    const std::size_t end = table.find('\n');
    std::string_view line = table.substr(0, end);
    table.remove_prefix(end == std::string_view::npos ? table.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    if (!valid_utf8(line)) malformed("the line is not UTF-8", name, line_number);

    const std::size_t key_end = line.find('\t');
    const std::string_view key = line.substr(0, key_end);
    const bool joined = key.size() == 2 && key[1] == '+';
    // The size test comes first, so key[0] is not read when the line begins with a tab and the key
    // is empty.
    if ((key.size() != 1 && !joined) || key[0] < '0' || key[0] >= '0' + kSections)
      malformed(
          "the line does not begin with a section digit (0 to 6, \"+\" after it for a "
          "joined form) and a tab",
          name, line_number);
    const int section = key[0] - '0';

    std::vector<Word> words;
    std::string text;
    std::string_view rest =
        key_end == std::string_view::npos ? std::string_view() : line.substr(key_end + 1);
    // A line without a tab has no words and stands for the empty text, while a tab with nothing
    // after it gives an empty word, which is refused.
    for (bool more = key_end != std::string_view::npos; more;) {
      const std::size_t word_end = rest.find('\t');
      std::string_view word = rest.substr(0, word_end);
      more = word_end != std::string_view::npos;
      rest = more ? rest.substr(word_end + 1) : std::string_view();
      Word parsed;
      const std::size_t open = word.find(kOpen);
      if (open == std::string_view::npos) {
        if (word.find(kClose) != std::string_view::npos)
          malformed("a word holds \xe3\x80\x8b without \xe3\x80\x8a", name, line_number);
        parsed.surface = word;
      } else {
        const std::string_view reading = word.substr(open + kOpen.size());
        if (reading.size() < kClose.size() || !reading.ends_with(kClose))
          malformed("a word's reading does not end with \xe3\x80\x8b", name, line_number);
        parsed.surface = word.substr(0, open);
        parsed.reading = reading.substr(0, reading.size() - kClose.size());
        if (parsed.reading.empty()) malformed("a word's reading is empty", name, line_number);
        // The reading runs from the first 《 to the word's end, so 漢《か》字《じ》 gives か》字《じ and is
        // refused here: a word carries one reading.
        if (unwritable(parsed.reading))
          malformed("a word's reading holds \xe3\x80\x8a or \xe3\x80\x8b", name, line_number);
      }
      if (parsed.surface.empty()) malformed("a word is empty", name, line_number);
      text += parsed.surface;
      words.push_back(std::move(parsed));
    }
    // add() would silently replace the earlier words. The key is the surfaces strung together, so
    // two lines that split one text differently clash as well.
    if (readings.find(section, joined, text))
      malformed("the text is listed twice: " + text, name, line_number);
    readings.add(section, joined, std::move(words));
  }
  return readings;
}

// Writes the sections in order, plain forms before joined ones and texts in byte order, so the
// output does not depend on the order of adding.
std::string Readings::table() const {
  std::string out;
  if (!data_) return out;
  for (int section = 0; section < kSections; ++section)
    for (bool joined : {false, true})
      for (const auto& [text, words] : data_->texts[slot_of(section, joined)]) {
        out += static_cast<char>('0' + section);
        if (joined) out += '+';
        for (const Word& word : words) {
          out += '\t';
          out += word.surface;
          if (!word.reading.empty()) {
            out += kOpen;
            out += word.reading;
            out += kClose;
          }
        }
        out += '\n';
      }
  return out;
}

}  // namespace mojak
