// From key values to parameter IDs, in two stages: each key's table gives a module ID, and the module IDs together
// give the parameter IDs, by the first rule that accepts them or, in a file without rules, by the exact map.
#pragma once

#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "dbaccessor/handle/connections.h"
#include "dbaccessor/rows/data_handle.h"

namespace awb {

template <class Module>
class Resolver {
public:
    using Map = typename Module::Map;
    using Keys = typename Map::Keys;
    using Ids = typename Map::Ids;

    struct Resolution {
        Ids ids; ///< all 0 when no rule accepts
        int error;
    };

    explicit Resolver(const Connections& connections)
        : connections_(connections), keyDataHandle_(key_data_handles(std::make_index_sequence<Module::kKeyCount>()))
    {
    }

    /// Where the keys of this kind stand; nothing for a kind that the module does not use.
    static std::optional<std::size_t> position_of(int key_kind)
    {
        for (std::size_t key = 0; key < Module::kKeyCount; ++key) {
            if (kKeyTables[key].kind == key_kind)
                return key;
        }
        return std::nullopt;
    }

    /// The module ID of a key value. A value without a row gets that of the previous lookup in its table.
    int loadKeyID(std::size_t key, int value)
    {
        int id = 0;
        for_each_key_table([&](std::size_t position, auto& table) {
            if (position != key)
                return;
            note(table.load(connections_.sqlHandleMap, value));
            db_getErrCode(connections_);
            id = table.data().id;
        });
        return id;
    }

    Resolution resolve(const Keys& module_ids)
    {
        config::ExactMapRow<Module>& row = paramMapDataHandle_.data();
        row.keys = module_ids;
        if (ruleMap_.empty()) {
            note(paramMapDataHandle_.load(connections_.sqlHandleMap, 0));
            return {row.ids, db_getErrCode(connections_)};
        }

        const std::optional<Ids> ids = apply_rules(module_ids);
        if (ids)
            row.ids = *ids;
        return {ids.value_or(Ids{}), 0};
    }

    /// The IDs to load the groups with. A combination that leads nowhere leaves them as they were.
    const Ids& working_ids() { return paramMapDataHandle_.data().ids; }

    /// Takes IDs that the caller chose.
    void impose(const Map& map)
    {
        paramMapDataHandle_.data() = {map};
        paramMapDataHandle_.forget_current_row();
    }

    void loadParamMapCreatorRules(const tunevault::Names& table_names)
    {
        ruleMap_.clear(); // a second reading must not keep rules that the file no longer has
        tunevault::DataHandle<config::RuleRow<Module>> paramMapCreatorDataHandle;
        if (!paramMapCreatorDataHandle.hasTable(table_names))
            return;
        preload(paramMapCreatorDataHandle);
        for (const auto& [where, rule] : paramMapCreatorDataHandle.cache()) {
            const auto id = where.find(id_column(Module::kRuleTable));
            ruleMap_.insert_or_assign(id == where.end() ? 0 : share_stringToInt(id->second), rule);
        }
    }

    /// Keeps the key tables that are not among `table_names` from being read.
    void check_key_tables(const tunevault::Names& table_names)
    {
        for_each_key_table([&](std::size_t, auto& table) { table.hasTable(table_names); });
    }

    void preload_keys()
    {
        for_each_key_table([&](std::size_t, auto& table) { preload(table); });
    }

    void preload_exact_map() { preload(paramMapDataHandle_); }

    /// Calls `visit(row_handle)` for the key tables, in key order, and then the exact map, whose record is the working
    /// row. A later load reads their records: a key value without a row takes the module ID of the previous lookup in
    /// its table, and a combination that leads to no row leaves the working row's IDs as they are. The combination
    /// cache needs no visit: it holds what the rules, read once, give for module IDs, whichever load asked.
    template <class Visitor>
    void for_each_row_handle(Visitor visit)
    {
        for_each_key_table([&](std::size_t, auto& table) { visit(table); });
        visit(paramMapDataHandle_);
    }

    void clear_row_caches()
    {
        for_each_key_table([](std::size_t, auto& table) { table.clear_cache(); });
        paramMapDataHandle_.clear_cache();
    }

    void set_key_cache_size(int rows)
    {
        for_each_key_table([rows](std::size_t, auto& table) { table.set_cache_size(rows); });
    }

    void set_exact_map_cache_size(int rows) { paramMapDataHandle_.set_cache_size(rows); }
    void clear_combination_cache() { combinationCache_.clear(); }
    void set_combination_cache_size(int entries) { combinationCacheSize_ = entries; }

    /// The error of the first read since the last call that the file failed, or 0, and forgets it. Whatever was
    /// resolved meanwhile may stand on rows that were not read.
    int take_failed_read() { return std::exchange(failed_read_, 0); }

private:
    template <std::size_t... kPositions>
    using KeyDataHandles = std::tuple<tunevault::DataHandle<config::KeyRow<KeyPosition{kPositions}>>...>;

    template <std::size_t... kPositions>
    static KeyDataHandles<kPositions...> key_data_handles(std::index_sequence<kPositions...>)
    {
        return KeyDataHandles<kPositions...>{config::KeyRow<KeyPosition{kPositions}>{Module::kSuffix, 0}...};
    }

    /// Calls `visit(position, row_handle)` for each key table, in key order.
    template <class Visitor>
    void for_each_key_table(Visitor visit)
    {
        std::apply(
            [&](auto&... table) {
                std::size_t position = 0;
                (visit(position++, table), ...);
            },
            keyDataHandle_);
    }

    template <class Row>
    void preload(tunevault::DataHandle<Row>& table)
    {
        note(table.loadAll(connections_.sqlHandleMap));
        db_getErrCode(connections_); // at once, since the next read replaces the error
    }

    void note(bool read)
    {
        if (!read && failed_read_ == 0)
            failed_read_ = failed_read(connections_.sqlHandleMap);
    }

    std::optional<Ids> apply_rules(const Keys& module_ids)
    {
        if (const auto cached = combinationCache_.find(module_ids); cached != combinationCache_.end())
            return cached->second;

        for (const auto& [rule_id, rule] : ruleMap_) {
            if (!rule.accepts(module_ids))
                continue;
            if (std::cmp_less(combinationCache_.size(), combinationCacheSize_))
                combinationCache_.emplace(module_ids, rule.ids);
            return rule.ids;
        }
        return std::nullopt;
    }

    const Connections& connections_;
    decltype(key_data_handles(std::make_index_sequence<Module::kKeyCount>())) keyDataHandle_;
    tunevault::DataHandle<config::ExactMapRow<Module>> paramMapDataHandle_; ///< its record is the working row
    std::map<int, config::RuleRow<Module>> ruleMap_;                        ///< by rule ID, which is their precedence
    std::map<Keys, Ids> combinationCache_;
    int combinationCacheSize_ = 0;
    int failed_read_ = 0;
};

} // namespace awb
