#pragma once
// The filter texts data sets accept: comparisons of fields with literals or other fields
// (=, <>, <, >, <=, >=, IS [NOT] NULL) joined by AND, OR, NOT and parentheses. A text literal
// ending in "*" compared with "=" matches every value that begins with it.

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace db {

class DataSet;

class FilterExpression {
public:
    // Throws db::Error on a text it cannot read.
    static FilterExpression parse(const QString& text);
    bool matches(const DataSet& dataSet) const;

    struct Node;
    FilterExpression(FilterExpression&&) noexcept;
    FilterExpression& operator=(FilterExpression&&) noexcept;
    ~FilterExpression();

private:
    explicit FilterExpression(std::unique_ptr<Node> root);
    std::unique_ptr<Node> m_root;
};

} // namespace db
