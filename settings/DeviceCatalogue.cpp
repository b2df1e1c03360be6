/*
 * Answers questions about a device from two constant tables: one row per device, and quality
 * presets picked by maximum width. Most lookups pass the name through normaliseDeviceName() and
 * deviceInfo(), which end at the PDA row for an unknown name and so always have a row to return.
 * isRemuxDevice(), roundsTo16() and widthPreset() test the name exactly as given, so their callers
 * should hand them a catalogue name. The tables last for the whole run, and so do the references
 * and the span given out.
 */
#include "settings/DeviceCatalogue.h"

#include <array>

namespace vireo {

namespace {

constexpr Forced U = Forced::Untouched;
constexpr Forced OffLocked = Forced::OffLocked;
constexpr Forced OnLocked = Forced::OnLocked;
constexpr Forced OffFree = Forced::OffFree;

// The Archos rows leave the link text empty: theirs depends on the interface language alone.
constexpr std::array<DeviceInfo, 14> kCatalogue{{
    // name, short name, max size, pictures, rotating, B-frames, XviD, frame-rate override, fps,
    // link
    {"PDA", "PocketPC", 320, 240, "PDA_normal.bmp", "PDA_normal_over.bmp", true, U, U, U, "",
     "Download \"TCPMP\", the recommended player for your PDA"},
    {"VGA (e800)", "PocketPcVga", 640, 480, "VGA.bmp", "VGA_over.bmp", true, U, U, U, "",
     "Download \"TCPMP\", the recommended player for your E800"},
    {"Smartphone", "Smartphone", 220, 176, "Smartphone.bmp", "Smartphone_over.bmp", true, U, U, U,
     "", "Download \"TCPMP\", the recommended player for your Smartphone"},
    {"Tungsten T3", "PalmTungsten", 480, 320, "Palm.bmp", "Palm_over.bmp", true, U, U, U, "",
     "Download \"TCPMP\", the recommended player for your Palm"},
    {"PC", "PC", 512, 384, "Screen.bmp", "Screen_over.bmp", false, U, U, U, "", "TCPMP"},
    {"Gemsoc Media Jukebox", "GemsocMJB", 352, 240, "MJB.bmp", "MJB_over.bmp", false, OffLocked,
     OffLocked, U, "", "Visit Gemsoc Website !"},
    {"iRiver H340", "H340", 220, 176, "H340.bmp", "H340_over.bmp", false, OffLocked, OnLocked,
     OnLocked, "10.000", "Visit iRiver Website !"},
    {"iRiver PMP100", "PMP100", 640, 480, "PMP.bmp", "PMP_over.bmp", false, OffFree, OffFree,
     OffFree, "", "Visit iRiver Website !"},
    {"Archos AV100/AV300 series", "Archos", 640, 480, "AV300.bmp", "AV300_over.bmp", false,
     OffLocked, U, U, "", ""},
    {"Archos AV300 series", "Archos", 640, 480, "AV300.bmp", "AV300_over.bmp", false, OffLocked, U,
     U, "", ""},
    {"Archos AV400 series", "Archos", 720, 576, "AV400.bmp", "AV400_over.bmp", false, OffLocked, U,
     U, "", ""},
    {"Archos Gmini400", "Archos", 640, 480, "Gmini400.bmp", "Gmini400_over.bmp", false, OffLocked,
     U, U, "", ""},
    {"Archos JBMM10/20 series", "Archos", 352, 288, "JBMM20.bmp", "JBMM20_over.bmp", false,
     OffLocked, U, U, "", ""},
    {"Archos AV100 series", "Archos", 352, 288, "JBMM20.bmp", "JBMM20_over.bmp", false, OffLocked,
     U, U, "", ""},
}};

// One condition on the maximum width with the preset it selects. When a device is set, both the
// name and the width must match.
struct PresetRow {
    // Above excludes the width itself and AtLeast includes it: 640 fails "Above 640" and goes on
    // to "Above 512".
    enum Test { Above, Equal, AtLeast };
    Test test;
    int width;
    const char* device; // nullptr: any device
    WidthPreset preset;
};

// The first row whose condition holds on the maximum width wins.
constexpr std::array<PresetRow, 7> kWidthPresets{{
    // coeff, video max/pos, audio max/pos, reset picture, rerun handling, fps on, fps, lock audio
    {PresetRow::Above, 640, nullptr, {2.2, 199, 80, 9, 7, true, false, false, "", false}},
    {PresetRow::Above, 512, nullptr, {2.0, 199, 80, 9, 7, true, false, false, "", false}},
    {PresetRow::Above, 480, nullptr, {1.0, 199, 50, 9, 6, false, true, false, "", false}},
    {PresetRow::Equal, 352, nullptr, {1.1, 36, 20, 9, 6, false, false, true, "25.000", false}},
    {PresetRow::Above, 320, nullptr, {1.5, 36, 12, 6, 1, false, false, false, "", false}},
    {PresetRow::Equal, 220, "iRiver H340", {0.69, 20, 12, 7, 7, false, true, true, "10.000", true}},
    {PresetRow::AtLeast, 220, nullptr, {1.0, 20, 12, 6, 1, false, false, false, "", false}},
}};

// Compares with case and returns a pointer into the table, or nullptr. The search is by name
// because short names repeat: all the Archos rows share one.
const DeviceInfo* findRow(const QString& device) {
    for (const DeviceInfo& row : kCatalogue)
        if (device == QLatin1String(row.name))
            return &row;
    return nullptr;
}

// The first row doubles as the fallback for unknown names, so "PDA" has to stay at the front of
// the table.
const DeviceInfo& pdaRow() {
    return kCatalogue[0];
}

// The device is checked first, so a row meant for one device never applies to another of the same
// width.
bool holds(const PresetRow& row, int maxWidth, const QString& device) {
    if (row.device && device != QLatin1String(row.device))
        return false;
    switch (row.test) {
    case PresetRow::Above:
        return maxWidth > row.width;
    case PresetRow::Equal:
        return maxWidth == row.width;
    case PresetRow::AtLeast:
        return maxWidth >= row.width;
    }
    // The switch covers the three tests; this is reached only by a value outside the enum.
    return false;
}

} // namespace

std::span<const DeviceInfo> deviceCatalogue() {
    return kCatalogue;
}

// The two legacy names have no row of their own, so without these tests they would end up as
// "PDA". The comparison is with case: "pda-vga" gives "PDA". A catalogue name comes back
// unchanged, so normalising twice does no harm.
QString normaliseDeviceName(const QString& device) {
    if (device == u"PDA-VGA")
        return QStringLiteral("VGA (e800)");
    if (device == u"Generic screen")
        return QStringLiteral("PC");
    if (const DeviceInfo* row = findRow(device))
        return QLatin1String(row->name);
    return QLatin1String(pdaRow().name);
}

std::optional<QString> catalogueName(const QString& typed) {
    // normaliseDeviceName() compares with case, so it is given the legacy spelling from this list
    // and not the typed one: "generic SCREEN" gives "PC".
    for (const char* legacy : {"PDA-VGA", "Generic screen"})
        if (typed.compare(QLatin1String(legacy), Qt::CaseInsensitive) == 0)
            return normaliseDeviceName(QLatin1String(legacy));
    for (const DeviceInfo& row : kCatalogue)
        if (typed.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0)
            return QLatin1String(row.name);
    return std::nullopt;
}

// Each name normaliseDeviceName() returns has a row today. The fallback would matter if a row such
// as "VGA (e800)" were renamed in the table but not there.
const DeviceInfo& deviceInfo(const QString& device) {
    const DeviceInfo* row = findRow(normaliseDeviceName(device));
    return row ? *row : pdaRow();
}

QString getShortDevice(const QString& device) {
    return QLatin1String(deviceInfo(device).shortName);
}

QString getResolution(const QString& device) {
    const DeviceInfo& row = deviceInfo(device);
    return QStringLiteral("%1x%2").arg(row.maxWidth).arg(row.maxHeight);
}

// Looks for the maker's name anywhere in the text, with case, so a new row whose name contains one
// of these counts as a re-mux device without a change here.
bool isRemuxDevice(const QString& device) {
    return device.contains(u"Archos") || device.contains(u"Gemsoc") || device.contains(u"iRiver");
}

// Whole names are compared: "Archos AV100 series" is not included, although its row has the same
// size as the JBMM10/20 one.
bool roundsTo16(const QString& device) {
    return device == u"Archos AV100/AV300 series" || device == u"Archos JBMM10/20 series";
}

QString deviceLinkText(const QString& device, const QString& languageCode) {
    const DeviceInfo& row = deviceInfo(device);
    const bool french = languageCode == u"fr";
    // Testing the short name catches every Archos row at once; their link text in the table is
    // empty.
    if (QLatin1String(row.shortName) == u"Archos")
        return french ? QStringLiteral("Allez visiter ce forum pour les machines Archos")
                      : QStringLiteral("Archos website");
    QString text = QLatin1String(row.linkText);
    // The French text is made by replacing two fragments of the English one: "Download" and the
    // words between the player and the device. Texts without them, such as "Visit iRiver Website
    // !", stay in English, and a reworded row must keep both fragments to be translated.
    if (french) {
        text.replace(QStringLiteral("Download"), QString::fromUtf8("Téléchargez"),
                     Qt::CaseInsensitive);
        text.replace(QStringLiteral(", the recommended player for your "),
                     QStringLiteral(", pour lire les DivX sur votre "), Qt::CaseInsensitive);
    }
    return text;
}

// Row order decides. 720 meets "Above 640", 640 meets "Above 512", 512 meets "Above 480", and 480
// falls through to "Above 320". 352 must be tested before "Above 320", which would also take it,
// and the iRiver H340 row before the general 220 one. 320 is not above 320, so it reaches the last
// row.
const WidthPreset& widthPreset(int maxWidth, const QString& device) {
    for (const PresetRow& row : kWidthPresets)
        if (holds(row, maxWidth, device))
            return row.preset;
    // Maximum widths come from the catalogue, so every one of them meets a row above.
    return kWidthPresets.back().preset;
}

} // namespace vireo
