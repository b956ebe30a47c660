// Expression evaluator, line parser, label field, define substitution and
// the structure-definition line reader.
#ifndef KORVAN_PARSER_H
#define KORVAN_PARSER_H

#include <cstddef>
#include <cstdint>


int ParseExpression(char *&p, uint32_t &nval);
// ParseExpression that also tells whether the expression used a label not
// found (a forward reference in pass 1).
int ParseExpressionForward(char *&p, uint32_t &nval, bool &forward);
// Whether `word` is a prefix operator word (not, low, high) as written.
bool IsPrefixOperatorWord(const char *word);
// ParseExpression for a value that only fills emitted bytes.
int ParseEmittedValue(char *&p, uint32_t &nval);
char *ReplaceDefine(char *text);
void ParseLine(bool withLabel = true);
void ParseLineSafe(bool withLabel = true);
void ParseMacro();
int ParseInstruction();
// The directive named by the `length` characters at `word` (bp marks the
// statement), or the "##" form when length is 0; 1 when it ran, else lp is
// left at bp.
int ParseDirective(char *word, size_t length);
void ParseLabel();
// End of the label field that starts at p: the first blank, ":" or "=".
char *LabelFieldEnd(char *p);
// When the statement that follows a label failed: reports a label field
// that is a keyword written without a colon (label-keyword, mixed-case).
// Call only when KeywordWarningsOn().
void WarnStatementLabel();
void ParseStructLine(class structcls *st);
// After the second pass: the warning "Unterminated block comment" at the
// line where a comment still open began.
void WarnOpenComment();

#endif
