// The Analyzer: MeCab over one dictionary, with MeCab's library loaded at run time (dlopen), so
// that a program linked with this library runs where MeCab is not installed.
#include <mojak/analysis.h>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#ifdef MOJAK_HAVE_MECAB
#include <dlfcn.h>
#include <mecab.h>
#include <sys/stat.h>

#include <fstream>
#endif

namespace mojak {

namespace {

// What to install for the analyser, as every message says it.
constexpr std::string_view kInstall = "install libmecab2 and mecab-ipadic-utf8";

[[maybe_unused]] Error not_available(const std::string& what) {
  return Error(Error::Code::not_available, what + ": " + std::string(kInstall));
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

// The fields of a MeCab feature: comma-separated, a field that holds a comma in double quotes
// (a doubled quote stands for one).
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

Morpheme morpheme_of(const mecab_node_t& node) {
  Morpheme m;
  m.surface.assign(node.surface, node.length);
  m.unknown = node.stat == MECAB_UNK_NODE;
  auto fields = split_feature(node.feature ? node.feature : "");
  for (auto& field : fields) {
    if (field == "*") field.clear();
  }
  fields.resize(9);
  m.pos = std::move(fields[0]);
  m.pos_detail1 = std::move(fields[1]);
  m.pos_detail2 = std::move(fields[2]);
  m.pos_detail3 = std::move(fields[3]);
  m.conjugation_type = std::move(fields[4]);
  m.conjugation_form = std::move(fields[5]);
  m.base = fields[6].empty() ? m.surface : std::move(fields[6]);
  m.reading = std::move(fields[7]);
  return m;
}

#endif  // MOJAK_HAVE_MECAB

}  // namespace

bool analysis_built() {
#ifdef MOJAK_HAVE_MECAB
  return true;
#else
  return false;
#endif
}

#ifdef MOJAK_HAVE_MECAB

struct Analyzer::Impl {
  const MecabLibrary& library;
  mecab_t* tagger = nullptr;
  Impl(const MecabLibrary& l, mecab_t* t) : library(l), tagger(t) {}
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() {
    if (tagger) library.destroy(tagger);
  }
};

Analyzer::Analyzer(const AnalysisOptions& options) {
  const MecabLibrary& library = mecab_library();
  if (!library.error.empty()) throw not_available(library.error);
  const std::string& folder = options.mecab_dictionary;
  // The dictionary's own settings file stands in for the system's (/etc/mecabrc), which names
  // the system's default dictionary and may add a user dictionary made for it.
  const std::string settings = folder + "/dicrc";
  if (!is_file(folder + "/sys.dic") || !is_file(settings)) {
    throw not_available("the MeCab dictionary " + folder + " is missing (no sys.dic or dicrc)");
  }
  // IPADIC is installed in EUC-JP too (mecab-ipadic): the text given is UTF-8.
  const std::string charset = dictionary_charset(folder + "/sys.dic");
  if (charset != "UTF-8" && charset != "utf-8" && charset != "utf8" && charset != "UTF8") {
    throw not_available("the MeCab dictionary " + folder + " is in " +
                        (charset.empty() ? std::string("an unknown encoding") : charset) +
                        ", not UTF-8");
  }
  std::vector<std::string> arguments = {"mojak", "-r", settings, "-d", folder};
  std::vector<char*> argv;
  for (auto& a : arguments) argv.push_back(a.data());
  mecab_t* tagger = library.new_tagger(static_cast<int>(argv.size()), argv.data());
  if (!tagger) {
    const char* why = library.strerror(nullptr);
    throw not_available("MeCab cannot open the dictionary " + folder +
                        (why && *why ? std::string(" (") + why + ")" : std::string()));
  }
  impl_ = std::make_unique<Impl>(library, tagger);
}

std::vector<Morpheme> Analyzer::parse(std::string_view utf8) const {
  if (!impl_) throw Error(Error::Code::moved_from, "the analyzer used was moved from");
  std::vector<Morpheme> morphemes;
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
    morphemes.push_back(morpheme_of(*node));
  }
  return morphemes;
}

#else  // built without MeCab

struct Analyzer::Impl {};

Analyzer::Analyzer(const AnalysisOptions&) {
  throw Error(Error::Code::not_available,
              "MeCab is not available: this program was built without MeCab");
}

std::vector<Morpheme> Analyzer::parse(std::string_view) const {
  throw Error(Error::Code::not_available,
              "MeCab is not available: this program was built without MeCab");
}

#endif

Analyzer::~Analyzer() = default;
Analyzer::Analyzer(Analyzer&&) noexcept = default;
Analyzer& Analyzer::operator=(Analyzer&&) noexcept = default;

}  // namespace mojak
