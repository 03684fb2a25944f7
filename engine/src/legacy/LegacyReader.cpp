// SPDX-License-Identifier: MIT
#include "legacy/LegacyReader.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "lectavo/engine/OpenError.h"
#include "legacy/ByteReader.h"
#include "legacy/CompoundFile.h"
#include "legacy/DateFormat.h"
#include "legacy/Record.h"
#include "legacy/RecordType.h"
#include "legacy/StoredText.h"
#include "legacy/SummaryInformation.h"

namespace lectavo::engine::detail {

namespace legacy {
namespace {

constexpr std::uint32_t kPlainToken = 0xE391C05F;
constexpr std::uint32_t kEncryptedToken = 0xF3D1C4DF;

// Shape types ([MS-ODRAW] MSOSPT) and shape flags that decide the text frame.
constexpr std::uint16_t kLine = 20, kPictureFrame = 75, kHostControl = 201;
constexpr std::uint16_t kFirstConnector = 32, kLastConnector = 40;
constexpr std::uint32_t kFlagGroup = 0x1, kFlagDeleted = 0x8, kFlagOle = 0x10, kFlagConnector = 0x100;

// The instances of the records the reader tells apart by instance.
constexpr std::uint16_t kSlideListOfSlides = 0;       // SlideListWithText: 1 masters, 2 notes
constexpr std::uint16_t kHeadersFootersOfSlides = 3;  // HeadersFooters: 4 notes

// Where a record header and the atoms' bodies keep the fields the reader takes.
constexpr std::size_t kRecordTypeOffset = 2;  // after the version and instance
constexpr std::size_t kRecordHeaderSize = 8;
constexpr std::size_t kFirstSlideNumberOffset = 32;  // DocumentAtom: after the sizes, zoom and two persist ids
namespace current_user {
constexpr std::size_t kSize = 0, kHeaderToken = 4, kCurrentEdit = 8, kFileVersion = 14, kMajorVersion = 16;
constexpr std::uint32_t kLeastSize = 0x14;  // a smaller record predates the 97 format
constexpr std::uint16_t kLeastFileVersion = 0x03F4;
constexpr std::uint8_t kLeastMajorVersion = 3;
}  // namespace current_user
namespace user_edit {
constexpr std::size_t kPreviousEdit = 8, kPersistDirectory = 12, kDocumentPersistId = 16, kCryptSession = 28;
constexpr std::size_t kSizeWithCryptSession = 0x20;  // older writers end the atom before the crypt session
}  // namespace user_edit
constexpr std::size_t kFspFlagsOffset = 4;  // after the shape id
constexpr unsigned kPersistIdBits = 20;     // a persist directory entry's head: first id, then count

// Bounds on what a file may ask the reader to walk.
constexpr std::size_t kMaxUserEdits = 4096;
constexpr std::size_t kMaxSlides = 65536;
// Text shown may exceed text stored only through fields; beyond this, shapes share text they should not.
constexpr std::size_t kTextBudget = std::size_t(16) << 20;

[[noreturn]] void damaged(const std::string& why) { throw OpenError(OpenFailure::Damaged, why); }

class PresentationReader {
public:
    PresentationReader(std::string_view stream, std::string_view currentUser,
                       std::function<std::optional<std::uint64_t>()> lastSaved)
        : m_stream(stream), m_lastSaved(std::move(lastSaved)), m_textBudget(kTextBudget + 2 * stream.size()),
          m_recordBudget(stream.size() / 8 + 64)
    {
        readEdits(readCurrentUser(currentUser));
        m_documentFields.savedDate = [this](unsigned format) { return savedDate(format); };
    }
    PresentationReader(const PresentationReader&) = delete;
    PresentationReader& operator=(const PresentationReader&) = delete;

    Document read()
    {
        Record doc = persistRecord(m_docPersistId, "the document");
        if (doc.type != kDocument)
            damaged("the document record has the wrong type");
        int firstNumber = 1;
        Document out;
        RecordList children(doc.body, &m_recordBudget);
        Record rec;
        while (children.next(rec)) {
            if (rec.type == kDocumentAtom) {
                ByteReader r(rec.body, kFirstSlideNumberOffset);
                const auto first = static_cast<std::int16_t>(r.u16());
                if (r.ok())
                    firstNumber = first;
            } else if (rec.type == kSlideListWithText && rec.instance == kSlideListOfSlides) {
                readSlideList(rec.body);
            } else if (rec.type == kHeadersFooters && rec.instance == kHeadersFootersOfSlides) {
                readHeadersFooters(rec.body, m_documentFields, &m_recordBudget);
            }
        }
        // outline texts may be shown by many shapes: their fields are ordered once
        for (SlideEntry& slide : m_slides)
            for (StoredText& text : slide.texts)
                orderFields(text);
        out.slides.reserve(m_slides.size());
        for (std::size_t i = 0; i < m_slides.size(); ++i)
            out.slides.push_back(readSlide(m_slides[i], firstNumber + static_cast<int>(i)));
        return out;
    }

private:
    struct SlideEntry {
        std::uint32_t persistId = 0;
        std::vector<StoredText> texts;  // the slide's outline texts, by index
    };

    // The last-saved time in a date-time format, looked up on the first date shown.
    std::u16string savedDate(unsigned format)
    {
        if (!m_savedTimeRead) {
            m_savedTimeRead = true;
            if (const auto fileTime = m_lastSaved ? m_lastSaved() : std::nullopt)
                m_savedTime = localTime(*fileTime);
        }
        return m_savedTime ? formatDateTime(*m_savedTime, format) : std::u16string();
    }

    std::uint32_t readCurrentUser(std::string_view stream)
    {
        // the 95 format's stream is a bare length and its data, no record
        ByteReader length(stream);
        if (length.u32() + std::uint64_t(4) == stream.size() && stream.size() < 28)
            throw OpenError(OpenFailure::TooOld, "the current user stream is in the 95 format");
        Record atom = recordAt(stream, 0);
        if (atom.type != kCurrentUserAtom)
            damaged("the current user record is missing");
        namespace at = current_user;
        ByteReader r(atom.body, at::kSize);
        const std::uint32_t size = r.u32();
        r.seek(at::kHeaderToken);
        const std::uint32_t token = r.u32();
        r.seek(at::kCurrentEdit);
        const std::uint32_t offset = r.u32();
        r.seek(at::kFileVersion);
        const std::uint16_t fileVersion = r.u16();
        r.seek(at::kMajorVersion);
        const std::uint8_t major = r.u8();
        if (!r.ok() || size < at::kLeastSize)
            throw OpenError(OpenFailure::TooOld, "the current user record predates the 97 format");
        if (token == kEncryptedToken)
            throw OpenError(OpenFailure::PasswordProtected);
        if (token != kPlainToken)
            damaged("the current user record has an unknown header token");
        if (fileVersion < at::kLeastFileVersion || major < at::kLeastMajorVersion)
            throw OpenError(OpenFailure::TooOld);
        return offset;
    }

    // Walks the user edits from the newest back; a persist object keeps the
    // offset its newest edit gave it, as incremental saves require.
    void readEdits(std::uint32_t offset)
    {
        std::unordered_set<std::uint32_t> seen, directories;
        bool newest = true;
        while (true) {
            if (!seen.insert(offset).second || seen.size() > kMaxUserEdits)
                damaged("the chain of user edits is cyclic");
            Record edit = recordAt(m_stream, offset);
            if (edit.type != kUserEditAtom)
                damaged("a user edit record is missing");
            namespace at = user_edit;
            ByteReader r(edit.body, at::kPreviousEdit);
            const std::uint32_t previous = r.u32();
            r.seek(at::kPersistDirectory);
            const std::uint32_t directory = r.u32();
            r.seek(at::kDocumentPersistId);
            const std::uint32_t docPersistId = r.u32();
            r.seek(at::kCryptSession);
            const std::uint32_t cryptSession = edit.body.size() >= at::kSizeWithCryptSession ? r.u32() : 0;
            if (!r.ok())
                damaged("a user edit record is cut short");
            if (newest) {
                m_docPersistId = docPersistId;
                m_cryptSessionId = cryptSession;
                newest = false;
            }
            if (!directories.insert(directory).second)
                damaged("two user edits share one persist directory");
            readPersistDirectory(directory);
            if (previous == 0)
                break;
            offset = previous;
        }
        if (m_cryptSessionId != 0 && m_persist.count(m_cryptSessionId) &&
            recordAt(m_stream, m_persist[m_cryptSessionId]).type == kCryptSession10)
            throw OpenError(OpenFailure::PasswordProtected);
    }

    void readPersistDirectory(std::uint32_t offset)
    {
        Record atom = recordAt(m_stream, offset);
        if (atom.type != kPersistDirectoryAtom)
            damaged("a persist directory is missing");
        ByteReader r(atom.body);
        while (r.remaining() > 0) {
            const std::uint32_t head = r.u32();
            const std::uint32_t first = head & ((std::uint32_t(1) << kPersistIdBits) - 1);
            const std::uint32_t count = head >> kPersistIdBits;
            for (std::uint32_t i = 0; i < count; ++i) {
                const std::uint32_t at = r.u32();
                if (!r.ok())
                    damaged("a persist directory entry is cut short");
                m_persist.try_emplace(first + i, at);
            }
        }
    }

    Record persistRecord(std::uint32_t id, const char* what)
    {
        auto it = m_persist.find(id);
        if (it == m_persist.end())
            damaged(std::string(what) + " is missing from the persist directory");
        return recordAt(m_stream, it->second);
    }

    void readSlideList(std::string_view body)
    {
        RecordList list(body, &m_recordBudget);
        Record rec;
        while (list.next(rec)) {
            if (rec.type == kSlidePersistAtom) {
                ByteReader r(rec.body);
                const std::uint32_t id = r.u32();
                if (!r.ok())
                    damaged("a slide persist record is cut short");
                if (m_slides.size() == kMaxSlides)
                    damaged("the slide list is too long");
                if (!m_listed.insert(id).second)
                    damaged("a slide appears twice in the slide list");
                m_slides.push_back({id, {}});
            } else if (m_slides.empty()) {
                continue;
            } else if (rec.type == kTextHeaderAtom) {
                m_slides.back().texts.emplace_back();
            } else if (!m_slides.back().texts.empty()) {
                addTextRecord(rec, m_slides.back().texts.back());
            }
        }
    }

    Slide readSlide(const SlideEntry& entry, int number)
    {
        Record slide = persistRecord(entry.persistId, "a slide");
        if (slide.type != kSlide)
            damaged("a slide record has the wrong type");
        Slide out;
        FieldValues fields = m_documentFields;
        fields.slideNumber = number;
        std::string_view drawingBody;
        Record rec;
        RecordList children(slide.body, &m_recordBudget);
        while (children.next(rec)) {
            if (rec.type == kDrawing)
                drawingBody = rec.body;
            else if (rec.type == kHeadersFooters)
                readHeadersFooters(rec.body, fields, &m_recordBudget);
        }
        RecordList drawing(drawingBody, &m_recordBudget);
        if (!drawing.find(kDgContainer, rec))
            return out;
        RecordList dg(rec.body, &m_recordBudget);
        if (!dg.find(kSpgrContainer, rec))
            return out;
        RecordList top(rec.body, &m_recordBudget);
        bool groupShape = true;  // the first shape of the top group is the group itself
        while (top.next(rec)) {
            if (rec.type != kSpContainer && rec.type != kSpgrContainer)
                continue;
            if (std::exchange(groupShape, false))
                continue;
            if (rec.type == kSpgrContainer) {
                out.shapes.push_back({});
                continue;
            }
            readShape(rec.body, entry, fields, out);
        }
        return out;
    }

    void readShape(std::string_view body, const SlideEntry& entry, const FieldValues& fields, Slide& out)
    {
        std::uint16_t shapeType = 0;
        std::uint32_t flags = 0;
        bool ole = false;
        bool hasText = false;
        StoredText text;
        const StoredText* outline = nullptr;
        RecordList parts(body, &m_recordBudget);
        Record rec;
        while (parts.next(rec)) {
            if (rec.type == kFsp) {
                ByteReader r(rec.body, kFspFlagsOffset);
                shapeType = rec.instance;
                flags = r.u32();
            } else if (rec.type == kClientData) {
                Record data;
                RecordList inner(rec.body, &m_recordBudget);
                ole = ole || inner.find(kExObjRefAtom, data);
            } else if (rec.type == kClientTextbox) {
                hasText = readTextbox(rec.body, entry, text, outline);
            }
        }
        if (flags & kFlagDeleted)
            return;
        Shape shape;
        shape.hasTextFrame = !(flags & (kFlagGroup | kFlagOle | kFlagConnector)) && !ole && shapeType != kLine &&
                             shapeType != kPictureFrame && shapeType != kHostControl &&
                             !(shapeType >= kFirstConnector && shapeType <= kLastConnector);
        if (shape.hasTextFrame && hasText)
            shape.text = shownText(outline ? *outline : text, fields, m_textBudget);
        out.shapes.push_back(std::move(shape));
    }

    // The text of a shape's text box: its own text atoms, or the slide list
    // text its outline reference names (left in outline, not copied).
    bool readTextbox(std::string_view body, const SlideEntry& entry, StoredText& own, const StoredText*& outline)
    {
        RecordList parts(body, &m_recordBudget);
        Record rec;
        bool found = false;
        while (parts.next(rec)) {
            if (rec.type == kOutlineTextRefAtom) {
                ByteReader r(rec.body);
                const std::int32_t index = r.i32();
                if (!r.ok() || index < 0 || std::size_t(index) >= entry.texts.size())
                    damaged("an outline text reference points outside the slide's texts");
                outline = &entry.texts[std::size_t(index)];
                found = true;
            } else if (addTextRecord(rec, own)) {
                outline = nullptr;
                found = true;
            }
        }
        return found;
    }

    std::string_view m_stream;
    std::function<std::optional<std::uint64_t>()> m_lastSaved;
    bool m_savedTimeRead = false;
    std::optional<CivilTime> m_savedTime;
    std::unordered_map<std::uint32_t, std::uint32_t> m_persist;
    std::uint32_t m_docPersistId = 0;
    std::uint32_t m_cryptSessionId = 0;
    FieldValues m_documentFields;
    std::vector<SlideEntry> m_slides;
    std::unordered_set<std::uint32_t> m_listed;
    std::size_t m_textBudget;
    std::size_t m_recordBudget;  // every record is at least 8 bytes and is walked once
};

constexpr std::string_view kDualStorage = "PP97_DUALSTORAGE/";

// Whether the top of the file holds a 97 presentation: a "Current User"
// record (older versions keep a bare length and data) whose current edit is a
// user edit record of the top "PowerPoint Document".
bool topIsNinetySeven(const CompoundFile& file)
{
    if (!file.has("PowerPoint Document") || !file.has("Current User"))
        return false;
    const std::string user = file.read("Current User");
    ByteReader r(user, kRecordTypeOffset);
    const std::uint16_t type = r.u16();
    r.seek(kRecordHeaderSize + current_user::kCurrentEdit);
    const std::uint32_t edit = r.u32();
    if (!r.ok() || type != kCurrentUserAtom)
        return false;
    const std::string document = file.read("PowerPoint Document");
    ByteReader at(document, std::size_t(edit) + kRecordTypeOffset);
    return at.u16() == kUserEditAtom;
}

// Where the presentation's streams lie: at the top, or in the storage a
// dual-format file keeps its 97 copy in when the top holds only the older one.
std::string presentationStorage(const CompoundFile& file)
{
    const std::string dual = std::string(kDualStorage) + "PowerPoint Document";
    if (file.isStorage("PP97_DUALSTORAGE") && file.has(dual) && !topIsNinetySeven(file))
        return std::string(kDualStorage);
    return {};
}

Document readCompoundFile(const CompoundFile& file)
{
    if (file.has("EncryptionInfo") || file.has("EncryptedPackage"))
        throw OpenError(OpenFailure::PasswordProtected, "an encrypted package");
    const std::string storage = presentationStorage(file);
    if (!file.has(storage + "PowerPoint Document")) {
        if (file.has("PP40"))
            throw OpenError(OpenFailure::TooOld);
        throw OpenError(OpenFailure::NotAPresentation, "the compound file holds no presentation");
    }
    if (!file.has(storage + "Current User"))
        damaged("the compound file has no \"Current User\" stream");
    // metadata never stops a presentation from opening: an unreadable summary keeps no time
    auto lastSaved = [&]() -> std::optional<std::uint64_t> {
        for (const std::string& path : {storage + "\x05SummaryInformation", std::string("\x05SummaryInformation")}) {
            if (!file.has(path))
                continue;
            try {
                return lastSavedTime(file.read(path));
            } catch (const OpenError& e) {
                if (e.reason() == OpenFailure::CannotRead)
                    throw;
                return std::nullopt;
            }
        }
        return std::nullopt;
    };
    return readLegacyStreams(file.read(storage + "PowerPoint Document"), file.read(storage + "Current User"),
                             lastSaved);
}

}  // namespace
}  // namespace legacy

Document readLegacy(std::string_view bytes) { return legacy::readCompoundFile(legacy::CompoundFile(bytes)); }

Document readLegacyFile(std::unique_ptr<std::istream> file)
{
    return legacy::readCompoundFile(legacy::CompoundFile(legacy::streamSource(std::move(file))));
}

Document readLegacyStreams(std::string_view document, std::string_view currentUser,
                           std::function<std::optional<std::uint64_t>()> lastSaved)
{
    return legacy::PresentationReader(document, currentUser, std::move(lastSaved)).read();
}

}  // namespace lectavo::engine::detail
