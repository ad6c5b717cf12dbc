// MeCab's tagger, with MeCab's library loaded at run time (dlopen), so that a program linked
// with this library runs where MeCab is not installed; and the Analyzer over it.
#include <mojak/analysis.h>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "analysis/tagger.h"

#ifdef MOJAK_HAVE_MECAB
#include <dlfcn.h>
#include <mecab.h>
#include <sys/stat.h>

#include <fstream>
#endif

namespace mojak {
namespace analysis {

namespace {

// \a what, and what to install: MeCab's library and the package of its dictionary.
[[maybe_unused]] Error not_available(const std::string& what, std::string_view package) {
  return Error(Error::Code::not_available,
               what + ": install libmecab2 and " + std::string(package));
}

#ifdef MOJAK_HAVE_MECAB

// The functions of libmecab.so.2 that the Analyzer calls, looked up once per process. The
// library stays loaded to the end of the process.
struct MecabLibrary {
  decltype(&::mecab_new) new_tagger = nullptr;
  decltype(&::mecab_strerror) strerror = nullptr;
  decltype(&::mecab_destroy) destroy = nullptr;
  decltype(&::mecab_sparse_tonode2) parse = nullptr;
  std::string error;  // why it could not be loaded; empty when it was
};

constexpr const char* kLibraryName = "libmecab.so.2";

const MecabLibrary& mecab_library() {
  static const MecabLibrary library = [] {
    MecabLibrary l;
    void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      l.error = std::string("MeCab is not available: cannot load ") + kLibraryName +
                (why ? std::string(" (") + why + ")" : std::string());
      return l;
    }
    bool complete = true;
    const auto symbol = [&](auto& function, const char* name) {
      void* address = dlsym(handle, name);
      if (!address) {
        complete = false;
        l.error = std::string("MeCab is not available: ") + kLibraryName + " lacks " + name;
      }
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(address);
    };
    symbol(l.new_tagger, "mecab_new");
    symbol(l.strerror, "mecab_strerror");
    symbol(l.destroy, "mecab_destroy");
    symbol(l.parse, "mecab_sparse_tonode2");
    if (!complete) dlclose(handle);
    return l;
  }();
  return library;
}

bool is_file(const std::string& path) {
  struct stat s {};
  return ::stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

// The character set a MeCab system dictionary was compiled in, as its header names it (after
// ten 32-bit fields, in 32 bytes); empty when the file cannot be read.
std::string dictionary_charset(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char header[72] = {};
  if (!in.read(header, sizeof header)) return {};
  const std::string_view field(header + 40, 32);
  return std::string(field.substr(0, field.find('\0')));
}

#endif  // MOJAK_HAVE_MECAB

}  // namespace

std::vector<std::string> split_feature(std::string_view feature) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < feature.size(); ++i) {
    const char c = feature[i];
    if (quoted) {
      if (c == '"' && i + 1 < feature.size() && feature[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"' && fields.back().empty()) {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

#ifdef MOJAK_HAVE_MECAB

struct Tagger::Impl {
  const MecabLibrary& library;
  mecab_t* tagger = nullptr;
  Impl(const MecabLibrary& l, mecab_t* t) : library(l), tagger(t) {}
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() { library.destroy(tagger); }
};

Tagger::Tagger(const std::string& folder, std::string_view package) {
  const MecabLibrary& library = mecab_library();
  if (!library.error.empty()) throw not_available(library.error, package);
  // The dictionary's own settings file stands in for the system's (/etc/mecabrc), which names
  // the system's default dictionary and may add a user dictionary made for it.
  const std::string settings = folder + "/dicrc";
  if (!is_file(folder + "/sys.dic") || !is_file(settings)) {
    throw not_available("the MeCab dictionary " + folder + " is missing (no sys.dic or dicrc)",
                        package);
  }
  // IPADIC is installed in EUC-JP too (mecab-ipadic): the text given is UTF-8.
  const std::string charset = dictionary_charset(folder + "/sys.dic");
  if (charset != "UTF-8" && charset != "utf-8" && charset != "utf8" && charset != "UTF8") {
    throw not_available("the MeCab dictionary " + folder + " is in " +
                            (charset.empty() ? std::string("an unknown encoding") : charset) +
                            ", not UTF-8",
                        package);
  }
  std::vector<std::string> arguments = {"mojak", "-r", settings, "-d", folder};
  std::vector<char*> argv;
  for (auto& a : arguments) argv.push_back(a.data());
  mecab_t* tagger = library.new_tagger(static_cast<int>(argv.size()), argv.data());
  if (!tagger) {
    const char* why = library.strerror(nullptr);
    throw not_available("MeCab cannot open the dictionary " + folder +
                            (why && *why ? std::string(" (") + why + ")" : std::string()),
                        package);
  }
  impl_ = std::make_unique<Impl>(library, tagger);
}

std::vector<RawMorpheme> Tagger::parse(std::string_view utf8) const {
  if (!impl_) throw Error(Error::Code::moved_from, "the analyzer used was moved from");
  std::vector<RawMorpheme> morphemes;
  if (utf8.empty()) return morphemes;
  const mecab_node_t* node = impl_->library.parse(impl_->tagger, utf8.data(), utf8.size());
  if (!node) {
    const char* why = impl_->library.strerror(impl_->tagger);
    throw Error(Error::Code::invalid_argument,
                std::string("MeCab cannot analyse the text") +
                    (why && *why ? std::string(": ") + why : std::string()));
  }
  for (; node; node = node->next) {
    if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) continue;
    morphemes.push_back({std::string(node->surface, node->length),
                         split_feature(node->feature ? node->feature : ""),
                         node->stat == MECAB_UNK_NODE});
  }
  return morphemes;
}

#else  // built without MeCab

struct Tagger::Impl {};

Tagger::Tagger(const std::string&, std::string_view) {
  throw Error(Error::Code::not_available,
              "MeCab is not available: this program was built without MeCab");
}

std::vector<RawMorpheme> Tagger::parse(std::string_view) const { return {}; }

#endif

Tagger::~Tagger() = default;
Tagger::Tagger(Tagger&&) noexcept = default;
Tagger& Tagger::operator=(Tagger&&) noexcept = default;

}  // namespace analysis

bool analysis_built() {
#ifdef MOJAK_HAVE_MECAB
  return true;
#else
  return false;
#endif
}

struct Analyzer::Impl {
  analysis::Tagger tagger;
};

namespace {

// Whether \a tagger's dictionary gives IPADIC's fields, where the Analyzer reads them: another
// dictionary (UniDic) opens as well, but has other fields there, e.g. the kanji of a word where
// IPADIC has its reading. A word that every IPADIC holds tells: 猫, a noun read ネコ.
bool gives_ipadic_fields(const analysis::Tagger& tagger) {
  const std::vector<analysis::RawMorpheme> morphemes = tagger.parse("猫");
  if (morphemes.size() != 1 || morphemes[0].unknown) return false;
  const std::vector<std::string>& f = morphemes[0].fields;
  return f.size() >= 9 && f[0] == "名詞" && f[6] == "猫" && f[7] == "ネコ";
}

}  // namespace

Analyzer::Analyzer(const AnalysisOptions& options)
    : impl_(std::make_unique<Impl>(Impl{analysis::Tagger(options.mecab_dictionary)})) {
  if (!gives_ipadic_fields(impl_->tagger)) {
    throw Error(Error::Code::not_available,
                "the MeCab dictionary " + options.mecab_dictionary +
                    " is not IPADIC: its words lack IPADIC's fields (a reading after the base "
                    "form); name IPADIC's folder, " +
                    std::string(kMecabDictionary) + " from mecab-ipadic-utf8");
  }
}

std::vector<Morpheme> Analyzer::parse(std::string_view utf8) const {
  if (!impl_) throw Error(Error::Code::moved_from, "the analyzer used was moved from");
  std::vector<Morpheme> morphemes;
  for (analysis::RawMorpheme& raw : impl_->tagger.parse(utf8)) {
    // IPADIC: 品詞, its three details, 活用型, 活用形, 原形, 読み, 発音; an unknown word has the
    // first seven.
    std::vector<std::string>& f = raw.fields;
    for (auto& field : f) {
      if (field == "*") field.clear();
    }
    f.resize(9);
    Morpheme m;
    m.surface = std::move(raw.surface);
    m.unknown = raw.unknown;
    m.pos = std::move(f[0]);
    m.pos_detail1 = std::move(f[1]);
    m.pos_detail2 = std::move(f[2]);
    m.pos_detail3 = std::move(f[3]);
    m.conjugation_type = std::move(f[4]);
    m.conjugation_form = std::move(f[5]);
    m.base = f[6].empty() ? m.surface : std::move(f[6]);
    m.reading = std::move(f[7]);
    morphemes.push_back(std::move(m));
  }
  return morphemes;
}

Analyzer::~Analyzer() = default;
Analyzer::Analyzer(Analyzer&&) noexcept = default;
Analyzer& Analyzer::operator=(Analyzer&&) noexcept = default;

}  // namespace mojak
