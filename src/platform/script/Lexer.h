#pragma once
// Splits a script into tokens: identifiers and keywords (case-insensitive, kept in lower case),
// numbers, string literals ('' and #nn joined), operators; skips { }, (* *) and // comments.

#include <QString>

#include <vector>

namespace script {

enum class Tok : quint8 {
    End, Ident, Integer, Float, String,
    LParen, RParen, LBracket, RBracket, Comma, Semicolon, Colon, Assign, Dot, DotDot,
    Plus, Minus, Star, Slash, Eq, Ne, Lt, Gt, Le, Ge, Caret, At
};

struct Token {
    Tok kind = Tok::End;
    QString text;       // identifiers in lower case; the value of a string literal
    QString original;   // identifiers as written
    qint64 integer = 0;
    double real = 0;
    int line = 1;
    int column = 1;
};

// Throws script::CompileError for an unterminated comment or string, or a stray character.
std::vector<Token> tokenize(const QString& source, const QString& fileName);

} // namespace script
