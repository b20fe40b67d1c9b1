// android.net.Uri: parse keeps the text; the parts are read from it on demand.
#include <cctype>

#include "engine/java/framework/Framework.h"
#include "engine/java/framework/IntentState.h"

namespace ostrel::java::framework {

std::string UriState::Scheme() const {
  const size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
    return {};
  std::string scheme;
  for (size_t i = 0; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
    scheme += static_cast<char>(std::tolower(c));
  }
  return scheme;
}

std::string UriState::Host() const {
  const size_t start = text.find("://");
  if (start == std::string::npos || Scheme().empty()) return {};
  const size_t from = start + 3;
  const size_t end = text.find_first_of("/?#", from);
  std::string authority = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
  if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  if (const size_t port = authority.rfind(':');
      port != std::string::npos && authority.find(']') == std::string::npos)
    authority.erase(port);
  return authority;
}

void RegisterUri() {
  ClassBuilder("android.net.Uri")
      .Static("parse", "(Ljava/lang/String;)Landroid/net/Uri;",
              [](Args a) {
                // Null is the only input refused. Other text is kept as it is, and parts it lacks
                // read as null later. As the text never changes after this, the methods below read
                // it without a lock.
                if (a[0].IsNull()) throw Exception("java.lang.NullPointerException", "Uri.parse(null)");
                auto state = std::make_shared<UriState>();
                state->text = a[0].AsString();
                return Value(MakeObject("android.net.Uri", std::move(state)));
              })
      .Method("toString", "()Ljava/lang/String;",
              [](const Object& self, Args) { return Value(Native<UriState>(self).text); })
      .Method("getScheme", "()Ljava/lang/String;",
              [](const Object& self, Args) {
                std::string s = Native<UriState>(self).Scheme();
                return s.empty() ? Value() : Value(s);
              })
      .Method("getHost", "()Ljava/lang/String;",
              [](const Object& self, Args) {
                std::string h = Native<UriState>(self).Host();
                return h.empty() ? Value() : Value(h);
              })
      .Register();
}

}  // namespace ostrel::java::framework
