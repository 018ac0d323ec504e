/*
 * Fills in an XML error, with its detail also kept as UTF-8 for what().
 */
#include "platform/xml/Error.h"

namespace xml {

// m_what is made from m_detail, so m_detail must stay declared before it.
Error::Error(Kind kind, QString message, QString detail, QString encoding)
    : m_kind(kind), m_message(std::move(message)), m_detail(std::move(detail)), m_encoding(std::move(encoding)), m_what(m_detail.toUtf8())
{
}

} // namespace xml
