#!/usr/bin/env bash
# Prints what a Firebird database holds, one fact a line: its tables, columns (type, length,
# nullability, default), constraints, references, indexes with their columns, sequences,
# and every table's rows (column by column, in the order they were loaded). Names are
# printed as the server stores them, between '|', for the caller to compare databases whose
# names differ.
# Usage: describe.sh DATABASE_FILE
set -euo pipefail
db=$1
isql() { isql-fb -q -ch UTF8 -user SYSDBA "$db"; }

schema=$(isql <<'SQL'
SET HEADING OFF;
SELECT 'table|' || TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS
 WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY RDB$RELATION_ID;
SELECT 'column|' || TRIM(rf.RDB$RELATION_NAME) || '|' || rf.RDB$FIELD_POSITION || '|'
       || TRIM(rf.RDB$FIELD_NAME) || '|' || f.RDB$FIELD_TYPE || '|' || COALESCE(f.RDB$FIELD_SUB_TYPE, 0)
       || '|' || COALESCE(f.RDB$CHARACTER_LENGTH, f.RDB$FIELD_LENGTH) || '|' || COALESCE(f.RDB$FIELD_SCALE, 0)
       || '|' || COALESCE(rf.RDB$NULL_FLAG, 0) || '|'
       || COALESCE(CAST(COALESCE(rf.RDB$DEFAULT_SOURCE, f.RDB$DEFAULT_SOURCE) AS VARCHAR(2000)), '')
  FROM RDB$RELATION_FIELDS rf
  JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME
  JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE
 WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0;
SELECT 'constraint|' || TRIM(RDB$CONSTRAINT_NAME) || '|' || TRIM(RDB$CONSTRAINT_TYPE) || '|'
       || TRIM(RDB$RELATION_NAME) || '|' || COALESCE(TRIM(RDB$INDEX_NAME), '')
  FROM RDB$RELATION_CONSTRAINTS c WHERE RDB$CONSTRAINT_TYPE <> 'NOT NULL'
   AND EXISTS (SELECT 1 FROM RDB$RELATIONS r WHERE r.RDB$RELATION_NAME = c.RDB$RELATION_NAME
                  AND COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0);
SELECT 'reference|' || TRIM(RDB$CONSTRAINT_NAME) || '|' || TRIM(RDB$CONST_NAME_UQ) || '|'
       || TRIM(RDB$UPDATE_RULE) || '|' || TRIM(RDB$DELETE_RULE) FROM RDB$REF_CONSTRAINTS;
SELECT 'index|' || TRIM(RDB$INDEX_NAME) || '|' || TRIM(RDB$RELATION_NAME) || '|'
       || COALESCE(RDB$UNIQUE_FLAG, 0) || '|' || COALESCE(TRIM(RDB$FOREIGN_KEY), '')
  FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0;
SELECT 'key|' || TRIM(s.RDB$INDEX_NAME) || '|' || s.RDB$FIELD_POSITION || '|' || TRIM(s.RDB$FIELD_NAME)
  FROM RDB$INDEX_SEGMENTS s JOIN RDB$INDICES i ON i.RDB$INDEX_NAME = s.RDB$INDEX_NAME
 WHERE COALESCE(i.RDB$SYSTEM_FLAG, 0) = 0;
SELECT 'sequence|' || TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0;
SQL
)
printf '%s\n' "$schema" | sed 's/[[:space:]]*$//' | grep -v '^$' || true

# One SELECT a table, its columns in order under neutral labels so the output holds no name
# but the table's; text blobs as text.
queries=$(printf '%s\n' "$schema" | sed 's/[[:space:]]*$//' | awk -F'|' '
    $1 == "table" { order[++n] = $2 }
    $1 == "column" { col[$2, $3] = (($5 == 261) ? "CAST(\"" $4 "\" AS VARCHAR(8000))" : "\"" $4 "\"");
                     if ($3 + 1 > width[$2]) width[$2] = $3 + 1 }
    END {
        print "SET LIST ON;"
        for (i = 1; i <= n; i++) {
            t = order[i]; gsub(/"/, "\"\"", t)
            list = ""
            for (p = 0; p < width[order[i]]; p++)
                if ((order[i], p) in col) list = list (list == "" ? "" : ", ") col[order[i], p] " AS C" p
            printf "SELECT '\''rows|%s'\'' AS TBL FROM RDB$DATABASE;\n", order[i]
            if (list != "") printf "SELECT %s FROM \"%s\";\n", list, t
        }
    }')
printf '%s\n' "$queries" | isql | sed 's/[[:space:]]*$//' | grep -v '^$' || true
