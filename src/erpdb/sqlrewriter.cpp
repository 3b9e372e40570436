/*
 * Turns parsed Oracle SQL back into text for SQLite, changing only the places where the two
 * differ. Emitter walks the tree recursively: spans cuts a level into operands and single nodes,
 * sends ORDER BY and || chains to their own methods, and those come back to spans for their parts,
 * so nested constructs are translated at any depth. The two functions at the end work on plain
 * tokens instead: one turns a PL/SQL block with a single call into the tokens of a SELECT, the
 * other builds the role switch as finished text.
 */
#include "erpdb/sqlrewriter_p.h"

#include "erpdb/sqltranslator.h"

#include <QSet>

namespace erpdb::detail
{

namespace
{

// Writes one statement. Methods that take out append to it, and those that also return an index
// give the first node they did not consume, from which the caller goes on.
class Emitter
{
public:
    explicit Emitter(const QStringList& routines) : routines_(routines)
    {
        for (const QString& r : routines) {
            // Keeps each first name part once: VORLA.PKG_VORLA.SET_EMPRESA adds VORLA, and further
            // routines under VORLA add nothing.
            const QString schema = r.section(u'.', 0, 0);
            if (!schemas_.contains(schema)) {
                schemas_ << schema;
            }
        }
    }

    QString seq(const Seq& s, qsizetype expectedSize = 0)
    {
        QString out;
        out.reserve(expectedSize);
        spans(s, 0, s.size(), out);
        return out;
    }

private:
    // Held by reference, so the caller's list has to outlive the Emitter.
    const QStringList& routines_;
    QStringList schemas_; // the routines' first name parts

    bool mayNameRoutine(const Node& first) const
    {
        // Reads first.tok as a name, so the node must be a token; primaryText has already dealt
        // with bracketed nodes when it asks.
        for (const QString& schema : schemas_) {
            if (first.tok->text.compare(schema, Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
        return false;
    }

    // End (exclusive) of the primary or single node starting at i; primary tells which.
    size_t spanEnd(const Seq& s, size_t i, bool* primary) const
    {
        // A primary is something that can stand as a whole operand of ||: a literal, a bind, a
        // bracketed node, or a name with its dotted parts and call arguments. Keywords and symbols
        // are single nodes.
        const Node& n = s[i];
        *primary = false;
        if (n.type != Node::Tok) {
            *primary = true;
            return i + 1;
        }
        switch (n.tok->kind) {
        case SqlToken::String:
        case SqlToken::Number:
        case SqlToken::Bind:
            *primary = true;
            return i + 1;
        case SqlToken::Word:
        case SqlToken::Quoted: {
            // A reserved word ends here as a single node, so the bracket after IN or VALUES is not
            // mistaken for the arguments of a call.
            if (n.tok->kind == SqlToken::Word && n.tok->reserved && !n.isWord("NULL")) {
                return i + 1;
            }
            *primary = true;
            size_t j = dottedEnd(s, i);
            // A group right after the name belongs to it, which makes SUBSTR(A, 1, 2) one operand.
            if (j < s.size() && s[j].type == Node::Group) {
                ++j;
            }
            return j;
        }
        case SqlToken::Symbol:
            return i + 1;
        }
        return i + 1;
    }

    // Appends the translation of s[begin, end) to out.
    void spans(const Seq& s, size_t begin, size_t end, QString& out)
    {
        size_t i = begin;
        while (i < end) {
            if (s[i].isWord("ORDER") && i + 1 < end && s[i + 1].isWord("BY")) {
                i = orderBy(s, i, end, out);
                continue;
            }
            bool primary = false;
            const size_t e = spanEnd(s, i, &primary);
            // The second bound makes sure that something follows the ||, because concatChain reads
            // the node after it without a further test.
            if (primary && e + 1 < end && s[e].isSymbol("||")) {
                i = concatChain(s, i, end, out);
                continue;
            }
            if (primary) {
                primaryText(s, i, e, out);
            } else {
                single(s[i], out);
            }
            i = e;
        }
    }

    // a || b || c -> ORA_CONCAT(a, b, c): Oracle skips NULL operands.
    size_t concatChain(const Seq& s, size_t i, size_t end, QString& out)
    {
        bool primary = true;
        size_t e = spanEnd(s, i, &primary);
        // The first operand's leading space and comments go before the function name; the operand
        // itself is then trimmed so that they do not appear twice.
        out += s[i].tok->leading;
        out += QLatin1String("ORA_CONCAT(");
        QString operand;
        primaryText(s, i, e, operand);
        out += QStringView(operand).trimmed();
        // The whole chain becomes one flat call. Only operands are copied, so whitespace and
        // comments in front of a || are dropped with it.
        while (e + 1 < end && s[e].isSymbol("||")) {
            const size_t next = e + 1;
            const size_t nextEnd = spanEnd(s, next, &primary);
            if (!primary) {
                // A keyword or symbol cannot be an operand, so A || FROM ends here.
                failSql(936, QStringLiteral("ORA-00936: missing expression"));
            }
            operand.clear();
            primaryText(s, next, nextEnd, operand);
            out += QLatin1String(", ");
            out += QStringView(operand).trimmed();
            e = nextEnd;
        }
        out += QLatin1Char(')');
        return e;
    }

    // ORDER BY terms get Oracle's NULL placement unless they state their own.
    size_t orderBy(const Seq& s, size_t i, size_t end, QString& out)
    {
        single(s[i], out);
        single(s[i + 1], out);
        // Each pass of the outer loop handles one term, from j to the comma or ending word at t.
        // ORDER BY A, B DESC becomes ORDER BY A NULLS LAST, B DESC NULLS FIRST.
        size_t j = i + 2;
        auto ends = [](const Node& n) {
            // ROWS and RANGE start the frame of a window, where the NULLS words have to come
            // before them.
            return n.isSymbol(";") || n.isWord("ROWS") || n.isWord("RANGE") || n.isWord("FOR") ||
                   n.isWord("UNION") || n.isWord("INTERSECT") || n.isWord("MINUS") ||
                   n.isWord("FETCH");
        };
        while (j < end && !ends(s[j])) {
            size_t t = j;
            bool hasNulls = false;
            while (t < end && !ends(s[t]) && !s[t].isSymbol(",")) {
                hasNulls = hasNulls || s[t].isWord("NULLS");
                ++t;
            }
            spans(s, j, t, out);
            if (!hasNulls) {
                // Oracle sorts NULL as the highest value and SQLite as the lowest, so the
                // placement is always spelled out. A comment after the term belongs to the next
                // token's leading text and so cannot swallow the added words.
                out += t > j && s[t - 1].isWord("DESC") ? QLatin1String(" NULLS FIRST")
                                                        : QLatin1String(" NULLS LAST");
            }
            if (t < end && s[t].isSymbol(",")) {
                single(s[t], out);
                ++t;
            }
            j = t;
        }
        return j;
    }

    void single(const Node& n, QString& out)
    {
        out += n.tok->leading;
        if (n.type != Node::Tok) {
            // A bracketed node carries its opening token in tok and its closing one in close.
            // Nodes other than Group keep their own opening and closing words, and the children of
            // both go through spans.
            out += n.type == Node::Group ? QStringView(u"(") : n.tok->text;
            spans(n.children, 0, n.children.size(), out);
            out += n.close->leading;
            out += n.type == Node::Group ? QStringView(u")") : n.close->text;
            return;
        }
        const SqlToken& t = *n.tok;
        switch (t.kind) {
        case SqlToken::String:
            // Oracle reads '' as NULL, while SQLite would keep it as a text of length zero.
            out += t.text == QLatin1String("''") ? QStringView(u"NULL") : t.text;
            return;
        case SqlToken::Bind:
            // Bind names ignore case in Oracle but not in SQLite; in upper case :p and :P are the
            // same parameter.
            out += t.text.toString().toUpper();
            return;
        case SqlToken::Symbol:
            // SQLite divides integers as integers. 7 / 2 would give 3, but 7 * 1.0 / 2 gives 3.5.
            out += t.text == QLatin1String("/") ? QStringView(u"* 1.0 /") : t.text;
            return;
        default:
            out += t.text;
            return;
        }
    }

    void primaryText(const Seq& s, size_t begin, size_t end, QString& out)
    {
        const Node& first = s[begin];
        // Literals, binds and bracketed nodes have no name to look up. Below this point first is a
        // word or a quoted identifier.
        if (first.type != Node::Tok || first.tok->kind == SqlToken::String ||
            first.tok->kind == SqlToken::Number || first.tok->kind == SqlToken::Bind) {
            single(first, out);
            return;
        }
        // The span starts with a name, so a group at its end can only be the call's arguments.
        const bool call = s[end - 1].type == Node::Group;
        const size_t nameEnd = call ? end - 1 : end;
        const Node* args = call ? &s[end - 1] : nullptr;
        // Most dotted names are columns (R.ID_LOTE_ABATE): only those that may name a routine,
        // or that are called, are looked at closely.
        if (nameEnd - begin > 1 && (args || mayNameRoutine(first))) {
            const QString name = dottedName(s, begin, nameEnd);
            if (routines_.contains(name)) {
                out += first.tok->leading;
                out += flatRoutineName(name);
                if (args) {
                    QString group;
                    single(*args, group);
                    out += QStringView(group).trimmed();
                } else {
                    // Oracle lets a routine without parameters be called by its bare name; SQLite
                    // needs the brackets to see a function.
                    out += QLatin1String("()");
                }
                return;
            }
            // After INTO a dotted name with brackets is a table with its column list, as in INSERT
            // INTO S.T (A, B), and not a call.
            if (args && !(begin > 0 && s[begin - 1].isWord("INTO"))) {
                QStringList parts = name.split(u'.');
                for (QString& p : parts) {
                    p = QLatin1Char('"') + p + QLatin1Char('"');
                }
                failSql(904,
                        QStringLiteral("ORA-00904: %1: invalid identifier").arg(parts.join(u'.')));
            }
        } else if (first.tok->kind == SqlToken::Word) {
            // Only unquoted words get here, so a column written "USER" in double quotes keeps its
            // meaning.
            const char* replacement = nullptr;
            if (!args && first.isWord("SYSDATE")) {
                replacement = "ORA_SYSDATE()";
            } else if (!args && first.isWord("USER")) {
                replacement = "ORA_USER()";
            }
            if (replacement) {
                out += first.tok->leading;
                out += QLatin1String(replacement);
                return;
            }
            if (args && (first.isWord("DECODE") || first.isWord("NVL"))) {
                out += first.tok->leading;
                out += first.isWord("DECODE") ? decode(*args) : nvl(*args);
                return;
            }
        }
        // Other names are copied node by node; the arguments of a call are still translated, since
        // single sends a group's children to spans.
        for (size_t k = begin; k < end; ++k) {
            single(s[k], out);
        }
    }

    // An argument of a call: a range of the group's children.
    struct Arg {
        const Seq* seq;
        size_t begin, end;
        bool empty() const { return begin == end; }
        const Node& at(size_t k) const { return (*seq)[begin + k]; }
        size_t size() const { return end - begin; }
    };

    // Only commas directly in the group separate arguments, as those of nested calls lie deeper.
    // The result has one entry more than there are commas, so empty brackets give one empty
    // argument. The entries point into the group and must not outlive it.
    static std::vector<Arg> splitArgs(const Node& group)
    {
        std::vector<Arg> args;
        size_t start = 0;
        for (size_t k = 0; k < group.children.size(); ++k) {
            if (group.children[k].isSymbol(",")) {
                args.push_back({&group.children, start, k});
                start = k + 1;
            }
        }
        args.push_back({&group.children, start, group.children.size()});
        return args;
    }

    QString arg(const Arg& a)
    {
        QString out;
        spans(*a.seq, a.begin, a.end, out);
        return out.trimmed();
    }

    // DECODE compares NULL with NULL as equal and evaluates only the branch it returns.
    QString decode(const Node& group)
    {
        const std::vector<Arg> args = splitArgs(group);
        if (args.size() < 3) {
            failSql(938, QStringLiteral("ORA-00938: not enough arguments for function"));
        }
        const QString expr = arg(args[0]);
        QString out = QStringLiteral("(CASE");
        size_t k = 1;
        // Takes search and result in pairs; one argument left over is the default. DECODE(A, 1,
        // 'X', NULL, 'Y', 'Z') has six, giving pairs at 1 and 3 and ELSE at 5. Without a default
        // the CASE yields NULL, as DECODE does.
        for (; k + 1 < args.size(); k += 2) {
            // IS treats two NULLs as equal where = would not. All three texts go into one arg call
            // because chained calls would also replace a %1 inside the SQL itself, for example in
            // a LIKE pattern.
            out += QStringLiteral(" WHEN (%1) IS (%2) THEN (%3)")
                       .arg(expr, arg(args[k]), arg(args[k + 1]));
        }
        if (k < args.size()) {
            out += QStringLiteral(" ELSE (%1)").arg(arg(args[k]));
        }
        return out + QStringLiteral(" END)");
    }

    // NVL converts its second argument to the first one's type; the type is known here only
    // when the first argument shows it, and is passed on as a hint.
    QString nvl(const Node& group)
    {
        const std::vector<Arg> args = splitArgs(group);
        if (args.size() != 2) {
            failSql(909, QStringLiteral("ORA-00909: invalid number of arguments"));
        }
        return QStringLiteral("NVL(%1, %2, '%3')")
            .arg(arg(args[0]), arg(args[1]), typeHint(args[0]));
    }

    static QString typeHint(const Arg& a)
    {
        if (a.empty()) {
            return {};
        }
        // Tested before the first node, because COUNT(X) || 'A' is text although it starts with a
        // number function.
        for (size_t k = 0; k < a.size(); ++k) {
            if (a.at(k).isSymbol("||")) {
                return QStringLiteral("T");
            }
        }
        const Node& first = a.at(0);
        if (first.type != Node::Tok) {
            return {};
        }
        if (first.tok->kind == SqlToken::String) {
            return QStringLiteral("T");
        }
        if (first.tok->kind == SqlToken::Number) {
            return QStringLiteral("N");
        }
        static const QSet<QString> text = {"TO_CHAR", "SUBSTR",    "TRIM",  "UPPER", "LOWER",
                                           "REPLACE", "WM_CONCAT", "LTRIM", "RTRIM"};
        static const QSet<QString> number = {"COUNT", "SUM", "TO_NUMBER", "ROUND", "LENGTH"};
        const QString& w = first.tok->upper();
        // The bracket must follow directly, so a column that happens to be called LENGTH gives no
        // hint. Neither does a function outside the lists, such as MAX, whose type depends on its
        // argument.
        if (a.size() > 1 && a.at(1).type == Node::Group) {
            if (text.contains(w)) {
                return QStringLiteral("T");
            }
            if (number.contains(w)) {
                return QStringLiteral("N");
            }
            if (w == QLatin1String("TO_DATE")) {
                return QStringLiteral("D");
            }
        }
        if (w == QLatin1String("SYSDATE")) {
            return QStringLiteral("D");
        }
        return {};
    }
};

QString quoteLiteral(const QString& text)
{
    QString t = text;
    return QLatin1Char('\'') + t.replace(u'\'', QLatin1String("''")) + QLatin1Char('\'');
}

} // namespace

QString rewriteForSqlite(const Seq& statement, const QStringList& routines, qsizetype expectedSize)
{
    return Emitter(routines).seq(statement, expectedSize);
}

std::vector<SqlToken> anonymousBlockCall(std::vector<SqlToken> tokens, const QStringList& routines)
{
    // n counts the tokens without a closing semicolon. BEGIN P; END; has five, so n is 4, with END
    // at 3 and the inner semicolon at 2. The first token is taken to be BEGIN without a test.
    size_t n = tokens.size();
    if (n && tokens[n - 1].isSymbol(";")) {
        --n;
    }
    if (n < 3 || !tokens[n - 1].isWord("END") || !tokens[n - 2].isSymbol(";")) {
        failSql(6550, QStringLiteral("PLS-00103: Encountered the symbol \"end-of-file\""));
    }
    // Leaves out BEGIN in front and the semicolon and END behind, so that only the call remains.
    std::vector<SqlToken> call(tokens.begin() + 1, tokens.begin() + (n - 2));
    QString name;
    size_t k = 0;
    while (k < call.size() && (call[k].kind == SqlToken::Word || call[k].isSymbol("."))) {
        name += call[k].upper();
        ++k;
    }
    if (!routines.contains(name)) {
        failSql(6550, QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(name));
    }
    // Only an argument list may follow the name. In a block with two calls the semicolon after the
    // first one is reported here.
    if (k < call.size() && !call[k].isSymbol("(")) {
        failSql(6550, QStringLiteral("PLS-00103: Encountered the symbol \"%1\"").arg(call[k].text));
    }
    std::vector<SqlToken> out;
    // The new SELECT takes over what stood before BEGIN. Tokens are only views: the added words
    // are literals, but the copied ones still need the statement's text to stay alive.
    out.push_back(SqlToken{SqlToken::Word, u"SELECT", tokens[0].leading, true});
    call.front().leading = u" ";
    out.insert(out.end(), call.begin(), call.end());
    out.push_back(SqlToken{SqlToken::Word, u"FROM", u" ", true});
    out.push_back(SqlToken{SqlToken::Word, u"DUAL", u" "});
    return out;
}

QString setRoleCall(const std::vector<SqlToken>& t)
{
    // Exactly six tokens are accepted, so a closing semicolon is refused too. The message is fixed
    // text and holds nothing of the input.
    if (t.size() != 6 || !t[3].isWord("IDENTIFIED") || !t[4].isWord("BY") ||
        (t[5].kind != SqlToken::Word && t[5].kind != SqlToken::Quoted &&
         t[5].kind != SqlToken::Number)) {
        failSql(1979, QStringLiteral("ORA-01979: missing or invalid password for role"));
    }
    QString password = t[5].text.toString();
    if (t[5].kind == SqlToken::Quoted) {
        // Cuts the outer quotes and halves the doubled ones: "a""b" stands for a"b.
        password = password.mid(1, password.size() - 2).replace(QLatin1String("\"\""), "\"");
    }
    // Both values go in with a single arg call, so a %2 inside the role's name is not replaced by
    // the password.
    return QStringLiteral("SELECT ORA_SET_ROLE(%1, %2)")
        .arg(quoteLiteral(t[2].upper()), quoteLiteral(password));
}

} // namespace erpdb::detail
