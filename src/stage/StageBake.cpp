// Writing and reading the baked stage list. The reader bounds every count by the bytes left, so
// a forged count cannot make it reserve more than the file could hold.
#include "stage/StageBake.h"

#include "base/BakedFile.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Log.h"
#include "stage/StageFile.h"

namespace {

// On a map of fewer than 255 cells each cell is one byte, y * width + x; kOffMap says a signed
// varint x and y follow instead (a cell off the map, which the check refuses but the form keeps).
// Larger or odd maps store every cell as x and y.
constexpr uint8_t kOffMap = 255;

// Chosen from the map size alone, so the writer and the reader reach the same form without storing
// a flag. A 10 x 20 map has 200 cells and uses bytes; 15 x 17 has 255 and does not, which keeps
// every real cell index below kOffMap. The product is taken in 64 bits because a size read from a
// file can be any int32 pair.
struct CellForm {
    int32_t width = 0;
    int32_t height = 0;
    bool bytes = false;
    explicit CellForm(CellIndex mapSize)
        : width(mapSize.x), height(mapSize.y),
          bytes(mapSize.x > 0 && mapSize.y > 0 && int64_t{mapSize.x} * mapSize.y < kOffMap) {}
    bool OnMap(CellIndex c) const { return c.x >= 0 && c.y >= 0 && c.x < width && c.y < height; }
};

// On a 10-column map in byte form, cell (3, 2) is written as 2 * 10 + 3 = 23. Reader::Cell undoes
// exactly this, so the two must change together.
void Cell(ByteWriter& w, const CellForm& form, CellIndex c) {
    if (form.bytes && form.OnMap(c)) {
        w.U8(static_cast<uint8_t>(c.y * form.width + c.x));
        return;
    }
    // The marker is needed only in byte form, where the reader expects a byte first; in the wide
    // form x and y stand alone.
    if (form.bytes) w.U8(kOffMap);
    w.SignedVarint(c.x);
    w.SignedVarint(c.y);
}

void Cells(ByteWriter& w, const CellForm& form, const std::vector<CellIndex>& cells) {
    w.Varint(static_cast<uint32_t>(cells.size()));
    for (CellIndex c : cells)
        Cell(w, form, c);
}

// Reads the payload in the order BakeStageList writes it. Each read returns false on failure and
// the callers stop at once, so a partly filled output must be dropped.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : r(bytes) {}

    bool Int(int32_t& v) { return r.SignedVarint(v); }
    bool Pair(CellIndex& c) { return Int(c.x) && Int(c.y); }
    // A cell in the form of the record being read (CellForm).
    bool Cell(CellIndex& c) {
        if (!form.bytes) return Pair(c);
        uint8_t b = 0;
        if (!r.U8(b)) return false;
        if (b == kOffMap) return Pair(c);
        // The byte form holds only for maps under 255 cells, so this product cannot overflow, and
        // width is at least 1 for the division below. Byte 23 on a 10-column map gives x = 23 % 10
        // = 3 and y = 23 / 10 = 2.
        if (b >= form.width * form.height) return Fail("a cell lies past its map's last cell");
        c = {b % form.width, b / form.width};
        return true;
    }
    // The fewest bytes a cell takes in the record being read.
    size_t CellBytes() const { return form.bytes ? 1 : 2; }
    // Every element takes at least `least` bytes: a count beyond what is left is damage.
    bool Count(uint32_t& n, size_t least) {
        if (!r.Varint(n)) return false;
        // Dividing what is left, rather than multiplying n, avoids overflow. With 9 bytes left and
        // 2 per element, 9 / 2 = 4, so a count of 5 is refused before the caller sizes its list.
        if (n > r.Left() / least) return Fail("a count runs past the end of the file");
        return true;
    }
    bool Cells(std::vector<CellIndex>& out) {
        uint32_t n = 0;
        if (!Count(n, CellBytes())) return false;
        out.resize(n);
        for (CellIndex& c : out)
            if (!Cell(c)) return false;
        return true;
    }
    bool Changers(std::vector<DirectionChanger>& out) {
        uint32_t n = 0;
        // The direction varint takes at least one byte on top of the cell.
        if (!Count(n, 1 + CellBytes())) return false;
        out.resize(n);
        for (DirectionChanger& d : out) {
            uint32_t dir = 0;
            if (!r.Varint(dir) || !Cell(d.index)) return false;
            // Tested before the cast, so that no value outside the enum gets into a record; 0
            // (NONE) is accepted.
            if (dir > static_cast<uint32_t>(SwapDirection::LEFT))
                return Fail("an arrow has no direction " + std::to_string(dir));
            d.direction = static_cast<SwapDirection>(dir);
        }
        return true;
    }
    bool Teleports(std::vector<Teleport>& out) {
        uint32_t n = 0;
        if (!Count(n, 2 * CellBytes())) return false;
        out.resize(n);
        for (Teleport& t : out)
            if (!Cell(t.index) || !Cell(t.exitIndex)) return false;
        return true;
    }
    // The map size must be read first, since it decides how every later cell is encoded; it is
    // itself a plain pair. The lists follow in the writer's order, and && stops at the first that
    // fails.
    bool Record(Stage& s) {
        if (!Int(s.stageNumber) || !Pair(s.mapSize) || !Int(s.colorCount)) return false;
        form = CellForm(s.mapSize);
        return Cells(s.powersIndex) && Cells(s.buildingIndex) && Cells(s.obstacleIndex) &&
               Cells(s.emptyIndex) && Changers(s.directionChangerIndex) &&
               Teleports(s.teleportIndex) && Cells(s.coinIndex);
    }
    // Keeps the first reason only, and returns false so that a read can end with it in one
    // statement.
    bool Fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }
    // The first fault, or the overrun that stopped the reads.
    std::string Error() const {
        // With no reason recorded, it was a plain read from the ByteReader that failed.
        return "baked file: " + (error.empty() ? "the stage list ends inside a record" : error);
    }
    size_t Left() const { return r.Left(); }

  private:
    ByteReader r;
    std::string error;
    CellForm form{CellIndex{}};
};

} // namespace

// Writes the records in list order, without checking them; cells off the map are kept as they are.
// Any change to the order of the fields here needs the same change in Reader::Record and
// ReadBakedStageList.
std::string BakeStageList(const StageData& data, const std::set<int32_t>& unplayable,
                          int32_t colorMaterialCount, uint32_t sourceChecksum) {
    ByteWriter w;
    w.SignedVarint(colorMaterialCount);
    w.Varint(static_cast<uint32_t>(data.Stages().size()));
    for (const StagePtr& p : data.Stages()) {
        const Stage& s = *p;
        w.SignedVarint(s.stageNumber);
        w.SignedVarint(s.mapSize.x);
        w.SignedVarint(s.mapSize.y);
        w.SignedVarint(s.colorCount);
        const CellForm form(s.mapSize);
        for (const auto* list : {&s.powersIndex, &s.buildingIndex, &s.obstacleIndex, &s.emptyIndex})
            Cells(w, form, *list);
        w.Varint(static_cast<uint32_t>(s.directionChangerIndex.size()));
        for (const DirectionChanger& d : s.directionChangerIndex) {
            w.Varint(static_cast<uint32_t>(d.direction));
            Cell(w, form, d.index);
        }
        w.Varint(static_cast<uint32_t>(s.teleportIndex.size()));
        for (const Teleport& t : s.teleportIndex) {
            Cell(w, form, t.index);
            Cell(w, form, t.exitIndex);
        }
        Cells(w, form, s.coinIndex);
    }
    w.Varint(static_cast<uint32_t>(unplayable.size()));
    // A std::set iterates in ascending order, so the same numbers give the same bytes.
    for (int32_t n : unplayable)
        w.SignedVarint(n);
    return WriteBakedFile(BakedKind::STAGE_LIST, sourceChecksum, w.Data());
}

Result<BakedStageList> ReadBakedStageList(std::string_view bytes) {
    auto file = OpenBakedFile(bytes, BakedKind::STAGE_LIST);
    if (!file) return Failure(file.Error());
    Reader r(file->payload);
    BakedStageList out;
    out.sourceChecksum = file->sourceChecksum;
    uint32_t count = 0;
    // A record takes at least 11 bytes (its four numbers and seven empty lists).
    if (!r.Int(out.colorMaterialCount) || !r.Count(count, 11)) return Failure(r.Error());
    std::vector<StagePtr> records;
    // Count has already bounded this: 1100 bytes left allow at most 100 records.
    records.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        auto s = std::make_shared<Stage>();
        if (!r.Record(*s)) return Failure(r.Error());
        records.push_back(std::move(s));
    }
    uint32_t refused = 0;
    if (!r.Count(refused, 1)) return Failure(r.Error());
    for (uint32_t i = 0; i < refused; ++i) {
        int32_t n = 0;
        if (!r.Int(n)) return Failure(r.Error());
        out.unplayable.insert(n);
    }
    // Left-over bytes mean that the payload and this reader disagree about the layout, so the list
    // is refused even though every record was read.
    if (r.Left() != 0) {
        r.Fail(std::to_string(r.Left()) + " bytes follow the stage list");
        return Failure(r.Error());
    }
    out.data = StageData::FromRecords(std::move(records));
    return out;
}

Result<CheckedStageList> TrustBakedStageList(std::string_view bytes, const std::string& path,
                                             int colorMaterialCount) {
    // Logs the reason and returns the same text, so each refusal below is both in the log and in
    // the result.
    auto refuse = [&](const std::string& why) {
        Log::Error("Stage list refused: " + path + ": " + why);
        return Failure(path + ": " + why);
    };
    auto baked = ReadBakedStageList(bytes);
    if (!baked) return refuse(baked.Error());
    // The colour rule depends on this number: a stage with 6 colours passes with 6 materials and
    // fails with 5, so the baked verdicts hold only for an equal count.
    if (baked->colorMaterialCount != colorMaterialCount)
        return refuse("baked file: checked for " + std::to_string(baked->colorMaterialCount) +
                      " colour materials, but the game has " + std::to_string(colorMaterialCount) +
                      ": bake it again");
    CheckedStageList out{std::move(baked->data), {}};
    out.check.unplayable = std::move(baked->unplayable);
    // Walks the set in its new place, since baked->unplayable has just been moved from. The file
    // holds only the stage numbers, so the errors are general ones and the warnings stay empty.
    for (int32_t n : out.check.unplayable) {
        out.check.errors.push_back("Stage " + std::to_string(n) +
                                   ": refused when the list was baked");
        Log::Error(out.check.errors.back());
    }
    return out;
}

Result<CheckedStageList> LoadBakedStageList(const std::string& path, int colorMaterialCount) {
    auto bytes = ReadStageFileBytes(path);
    if (!bytes) {
        Log::Error("Stage list refused: " + bytes.Error());
        return Failure(bytes.Error());
    }
    return TrustBakedStageList(*bytes, path, colorMaterialCount);
}
