#include "core/json_lezen.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace {

using ordered_json = nlohmann::ordered_json;

// The pairs of an object as the vector they are: ordered_map's own members search by key.
ordered_json::object_t::Container& plekken(ordered_json& object) {
    return object.get_ref<ordered_json::object_t&>();
}

// A count with a full stop between thousands ("10.000").
QString telling(int n) {
    QString s = QString::number(n);
    for (qsizetype i = s.size() - 3; i > 0; i -= 3)
        s.insert(i, QLatin1Char('.'));
    return s;
}

class Bouwer : public nlohmann::json_sax<ordered_json> {
public:
    Bouwer(int max_diepte, int max_sleutels) : max_diepte_(max_diepte), max_sleutels_(max_sleutels) {}

    enum class Grens { geen, diepte, sleutels, syntax };
    Grens grens = Grens::geen;
    ordered_json root;

    bool null() override { return plaats(ordered_json(nullptr)); }
    bool boolean(bool v) override { return plaats(ordered_json(v)); }
    bool number_integer(number_integer_t v) override { return plaats(ordered_json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return plaats(ordered_json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return plaats(ordered_json(v)); }
    bool string(string_t& v) override { return plaats(ordered_json(std::move(v))); }
    bool binary(binary_t& v) override { // never called for a JSON text
        return plaats(ordered_json::binary(std::vector<std::uint8_t>(v.begin(), v.end())));
    }
    bool start_object(std::size_t) override { return open(ordered_json::object()); }
    bool start_array(std::size_t) override { return open(ordered_json::array()); }
    bool end_object() override { return sluit(); }
    bool end_array() override { return sluit(); }
    bool key(string_t& k) override {
        if (++sleutels_ > max_sleutels_) {
            grens = Grens::sleutels;
            return false;
        }
        Open& o = open_.back();
        auto& lijst = plekken(*o.waarde);
        const auto [it, nieuw] = o.plekken.try_emplace(k, lijst.size());
        // A key that comes twice keeps its first place; its last value wins.
        if (nieuw) lijst.emplace_back(std::move(k), nullptr);
        o.volgende = it->second;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        grens = Grens::syntax;
        return false;
    }

private:
    struct Open {
        ordered_json* waarde;
        std::unordered_map<std::string, std::size_t> plekken; // key to its place, objects only
        std::size_t volgende = 0;                             // the place the next value of an object takes
    };

    ordered_json* plaats_in(ordered_json&& v) {
        if (open_.empty()) {
            root = std::move(v);
            return &root;
        }
        Open& o = open_.back();
        if (o.waarde->is_array()) {
            o.waarde->push_back(std::move(v));
            return &o.waarde->back();
        }
        auto& lijst = plekken(*o.waarde);
        lijst[o.volgende].second = std::move(v);
        return &lijst[o.volgende].second;
    }
    bool plaats(ordered_json&& v) {
        plaats_in(std::move(v));
        return true;
    }
    // The parent's storage does not grow while a child is open, so the pointer stays good.
    bool open(ordered_json&& leeg) {
        if (int(open_.size()) >= max_diepte_) {
            grens = Grens::diepte;
            return false;
        }
        open_.push_back(Open{plaats_in(std::move(leeg)), {}, 0});
        return true;
    }
    bool sluit() {
        open_.pop_back();
        return true;
    }

    int max_diepte_, max_sleutels_;
    int sleutels_ = 0;
    std::vector<Open> open_;
};

} // namespace

JsonGelezen lees_json(const char* begin, const char* end, int max_diepte, int max_sleutels) {
    Bouwer b(max_diepte, max_sleutels);
    bool ok = false;
    try {
        ok = ordered_json::sax_parse(begin, end, &b);
    } catch (const std::exception&) {
        ok = false;
    }
    if (ok && b.grens == Bouwer::Grens::geen) return {std::move(b.root), {}};
    switch (b.grens) {
    case Bouwer::Grens::diepte:
        return {std::nullopt, QStringLiteral("Het bestand is dieper genest dan %1 niveaus.").arg(max_diepte)};
    case Bouwer::Grens::sleutels:
        return {std::nullopt,
                QStringLiteral("Het bestand heeft meer dan %1 sleutels.").arg(telling(max_sleutels))};
    default:
        return {std::nullopt, QStringLiteral("Het bestand is geen geldige JSON.")};
    }
}
