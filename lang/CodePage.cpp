#include "lang/CodePage.h"

#include <cerrno>
#include <iconv.h>

namespace vireo {

namespace {

// One conversion descriptor, closed on every path.
class Converter {
  public:
    Converter(const QByteArray& to, const QByteArray& from)
        : m_cd(iconv_open(to.constData(), from.constData())) {}
    ~Converter() {
        if (valid())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts everything; returns false at the first byte sequence that cannot be converted,
    // with `in` and `inLeft` pointing at it.
    bool convert(char*& in, size_t& inLeft, QByteArray& out) {
        char buffer[4096];
        while (inLeft > 0) {
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            const size_t done = iconv(m_cd, &in, &inLeft, &outPtr, &outLeft);
            out.append(buffer, outPtr - buffer);
            if (done == static_cast<size_t>(-1) && errno != E2BIG)
                return false;
        }
        return true;
    }

  private:
    iconv_t m_cd;
};

} // namespace

std::optional<QString> decodeCodePage(const QByteArray& bytes, const QString& codePage) {
    Converter converter("UTF-8", codePage.toLatin1());
    if (!converter.valid())
        return std::nullopt;
    QByteArray utf8;
    QByteArray input = bytes;
    char* in = input.data();
    size_t inLeft = static_cast<size_t>(input.size());
    while (!converter.convert(in, inLeft, utf8)) {
        // An undefined byte, or a lead byte with no valid trail: mark it and go on after it.
        utf8.append("\xEF\xBF\xBD");
        ++in;
        --inLeft;
    }
    return QString::fromUtf8(utf8);
}

std::optional<QByteArray> encodeCodePage(const QString& text, const QString& codePage) {
    Converter converter(codePage.toLatin1(), "UTF-8");
    if (!converter.valid())
        return std::nullopt;
    QByteArray encoded;
    QByteArray input = text.toUtf8();
    char* in = input.data();
    size_t inLeft = static_cast<size_t>(input.size());
    if (!converter.convert(in, inLeft, encoded))
        return std::nullopt;
    return encoded;
}

} // namespace vireo
