#!/usr/bin/perl
# Adapts an exported script of another server to Firebird 3, for loading it in the tests:
# column types, quoting, statements Firebird lacks and literal syntax. It never changes a
# name; only a name's quotes may change: [x] becomes "x", a MySQL `x` (which MySQL matches
# without regard to case) becomes "X" as Firebird stores a bare name, and a bare name that
# Firebird reserves is quoted in upper case for the same reason. Comments are copied as
# Firebird's lexer reads them (a block comment ends at the first */), so a script whose
# comments nest fails to load here as it would on the server.
#
# With --neutral-names MAP it also gives every name longer than 31 bytes the neutral name
# T1, T2, ... (in the order the names first occur; strings, comments and data keep them) and
# writes "T<n> <tab> long name" lines to MAP: the same script under names Firebird takes,
# made without the program under test.
#
# Usage: to-firebird.pl [--neutral-names MAP] mysql|postgresql|sqlserver < script.sql > firebird.sql
use strict;
use warnings;

my $neutral_map;
if (@ARGV && $ARGV[0] eq '--neutral-names') {
    shift;
    $neutral_map = shift;
}
my $dialect = shift // '';
die "usage: to-firebird.pl [--neutral-names MAP] mysql|postgresql|sqlserver < in > out\n"
    unless $dialect =~ /^(mysql|postgresql|sqlserver)$/ && @ARGV == 0;

my %reserved = map { $_ => 1 } qw(
    ADD ADMIN ALL ALTER AND ANY AS AT AVG BEGIN BETWEEN BIGINT BLOB BOOLEAN BOTH BY CASE CAST
    CHAR CHARACTER CHECK CLOSE COLLATE COLUMN COMMIT CONNECT CONSTRAINT COUNT CREATE CROSS
    CURRENT CURSOR DATE DAY DEC DECIMAL DECLARE DEFAULT DELETE DISTINCT DOUBLE DROP ELSE END
    ESCAPE EXECUTE EXISTS EXTERNAL EXTRACT FALSE FETCH FILTER FLOAT FOR FOREIGN FROM FULL
    FUNCTION GLOBAL GRANT GROUP HAVING HOUR IN INDEX INNER INSERT INT INTEGER INTO IS JOIN
    LEADING LEFT LIKE LONG LOWER MAX MERGE MIN MINUTE MONTH NATIONAL NATURAL NCHAR NO NOT NULL
    NUMERIC OF OFFSET ON ONLY OPEN OR ORDER OUTER OVER PARAMETER PLAN POSITION PRECISION
    PRIMARY PROCEDURE REAL RECREATE RECURSIVE REFERENCES RELEASE RETURN RETURNS REVOKE RIGHT
    ROLLBACK ROW ROWS SAVEPOINT SCROLL SECOND SELECT SENSITIVE SET SIMILAR SMALLINT SOME START
    SUM TABLE THEN TIME TIMESTAMP TO TRAILING TRIGGER TRIM TRUE UNION UNIQUE UNKNOWN UPDATE
    UPPER USER USING VALUE VALUES VARCHAR VARIABLE VARYING VIEW WHEN WHERE WHILE WITH YEAR);

local $/;
my $text = <STDIN>;

# ---- lexer: a list of [kind, text]; kinds: ws comment string name word punct data ----
my @tokens;
my $copy_pending = 0;    # a PostgreSQL COPY ... FROM stdin; is followed by its rows
pos($text) = 0;
while (pos($text) < length $text) {
    if ($copy_pending && $text =~ /\G\n(.*?)^\\\.[ \t]*(?:\n|\z)/gcms) {
        push @tokens, ['ws', "\n"], ['data', $1];
        $copy_pending = 0;
    } elsif ($text =~ /\G(\s+)/gc) {
        push @tokens, ['ws', $1];
    } elsif ($text =~ /\G(--[^\n]*)/gc || $text =~ /\G(\/\*.*?(?:\*\/|\z))/gcs) {
        push @tokens, ['comment', $1];
    } elsif ($dialect eq 'mysql' && $text =~ /\G'((?:[^'\\]|\\.|'')*)'/gcs) {
        push @tokens, ['string', mysql_unescape($1)];
    } elsif ($dialect eq 'mysql' && $text =~ /\G"((?:[^"\\]|\\.|"")*)"/gcs) {
        (my $s = mysql_unescape($1)) =~ s/""/"/g;
        push @tokens, ['string', $s];
    } elsif ($dialect eq 'postgresql' && $text =~ /\G[eE]'((?:[^'\\]|\\.|'')*)'/gcs) {
        push @tokens, ['string', mysql_unescape($1)];
    } elsif ($dialect eq 'sqlserver' && $text =~ /\G[nN]'((?:[^']|'')*)'/gcs) {
        push @tokens, ['string', $1];
    } elsif ($text =~ /\G'((?:[^']|'')*)'/gcs) {
        push @tokens, ['string', $1];
    } elsif ($dialect ne 'mysql' && $text =~ /\G"((?:[^"]|"")*)"/gcs) {
        push @tokens, ['name', $1];
    } elsif ($dialect eq 'mysql' && $text =~ /\G`((?:[^`]|``)*)`/gcs) {
        (my $n = $1) =~ s/``/`/g;
        push @tokens, ['name', uc $n];
    } elsif ($dialect eq 'sqlserver' && $text =~ /\G\[((?:[^\]]|\]\])*)\]/gcs) {
        (my $n = $1) =~ s/\]\]/]/g;
        push @tokens, ['name', $n];
    } elsif ($text =~ /\G([A-Za-z_\$][A-Za-z0-9_\$#@]*)/gc) {
        push @tokens, ['word', $1];
    } elsif ($text =~ /\G(\d+(?:\.\d+)?(?:[eE][-+]?\d+)?)/gc) {
        push @tokens, ['number', $1];
    } elsif ($text =~ /\G(::|.)/gcs) {
        push @tokens, ['punct', $1];
        if ($1 eq ';' && $dialect eq 'postgresql' && statement_is_copy_from_stdin()) {
            $copy_pending = 1;
        }
    }
}

sub mysql_unescape {
    my ($s) = @_;
    my %esc = (n => "\n", r => "\r", t => "\t", 0 => '', Z => '', b => "\b");
    $s =~ s/\\(.)/exists $esc{$1} ? $esc{$1} : ($1 eq "'" ? "''" : $1)/ges;
    return $s;
}

sub statement_is_copy_from_stdin {
    my @words;
    for (my $i = $#tokens - 1; $i >= 0; $i--) {
        last if $tokens[$i][0] eq 'punct' && $tokens[$i][1] eq ';';
        unshift @words, uc $tokens[$i][1] if $tokens[$i][0] eq 'word';
    }
    return @words >= 3 && $words[0] eq 'COPY' && "@words[-2, -1]" eq 'FROM STDIN';
}

# Firebird has no schemas: SQL Server's [dbo]. in front of a name goes.
if ($dialect eq 'sqlserver') {
    my @kept;
    for (my $i = 0; $i <= $#tokens; $i++) {
        if ($tokens[$i][0] =~ /^(name|word)$/ && lc $tokens[$i][1] eq 'dbo'
            && $i < $#tokens && $tokens[$i + 1][0] eq 'punct' && $tokens[$i + 1][1] eq '.') {
            $i++;
            next;
        }
        push @kept, $tokens[$i];
    }
    @tokens = @kept;
}

rename_long_names($neutral_map) if defined $neutral_map;

# ---- statements: split at ';' (and for SQL Server at GO lines, and where a line starts
# with a statement's first word: its management tools write INSERTs without a separator) ----
my @statements = ([]);
for my $i (0 .. $#tokens) {
    my $t = $tokens[$i];
    if ($t->[0] eq 'punct' && $t->[1] eq ';') {
        push @statements, [];
        next;
    }
    if ($dialect eq 'sqlserver' && $t->[0] eq 'word' && uc $t->[1] eq 'GO'
        && ($i == 0 || $tokens[$i - 1][1] =~ /\n[ \t]*\z/)) {
        push @statements, [];
        next;
    }
    if ($dialect eq 'sqlserver' && $t->[0] eq 'word' && $t->[1] =~ /^(INSERT|SET|USE|ALTER)$/i
        && $i > 0 && $tokens[$i - 1][1] =~ /\n\z/ && significant($statements[-1])) {
        push @statements, [];
    }
    push @{$statements[-1]}, $t;
}

my %tables;    # tables the script creates, by the name Firebird stores
for my $s (@statements) {
    my @w = significant($s);
    if (@w > 2 && uc $w[0][1] eq 'CREATE' && uc $w[1][1] eq 'TABLE') {
        $tables{stored_name($w[2])} = 1;
    }
}

my @deferred;    # MySQL's foreign keys, added once every table exists
my $out = '';
for my $s (@statements) {
    $out .= adapt($s);
}
print $out, @deferred;

# ---- helpers ----
sub rename_long_names {
    my ($map_file) = @_;
    my (%neutral, @order);
    for my $t (@tokens) {
        next unless ($t->[0] eq 'word' || $t->[0] eq 'name') && length $t->[1] > 31;
        my $stored = stored_name($t);
        unless (exists $neutral{$stored}) {
            push @order, $stored;
            $neutral{$stored} = 'T' . scalar @order;
        }
        $t->[1] = $neutral{$stored};
    }
    open my $map, '>', $map_file or die "$map_file: $!\n";
    print $map "$neutral{$_}\t$_\n" for @order;
    close $map or die "$map_file: $!\n";
}

sub significant { return grep { $_->[0] !~ /^(ws|comment|data)$/ } @{$_[0]} }

sub stored_name {
    my ($t) = @_;
    return $t->[0] eq 'name' ? $t->[1] : uc $t->[1];
}

sub render_token {
    my ($t) = @_;
    my ($kind, $s) = @$t;
    return "'$s'" if $kind eq 'string';
    return '' if $kind eq 'data';
    if ($kind eq 'name') {
        (my $n = $s) =~ s/"/""/g;
        return "\"$n\"";
    }
    return $s;
}

sub render { return join '', map { render_token($_) } @_ }

# Renders significant tokens with a space only where two words, names, numbers or strings
# meet, and after a comma.
sub spaced {
    my $s = '';
    my $prev;
    for my $t (@_) {
        $s .= ' ' if defined $prev
            && (($prev->[0] =~ /^(word|name|number|string)$/ && $t->[0] =~ /^(word|name|number|string)$/)
                || ($prev->[0] eq 'punct' && $prev->[1] eq ',')
                || ($prev->[1] =~ /^[)\]]$/ && $t->[0] =~ /^(word|name|number|string)$/));
        $s .= render_token($t);
        $prev = $t;
    }
    return $s;
}

# A column or table name in a position where Firebird would read a reserved word as syntax.
sub render_name {
    my ($t) = @_;
    return '"' . uc($t->[1]) . '"' if $t->[0] eq 'word' && $reserved{uc $t->[1]};
    return render_token($t);
}

sub comments_of {
    return join '', map { $_->[0] eq 'comment' ? "$_->[1]\n" : '' } @{$_[0]};
}

sub adapt {
    my ($s) = @_;
    my @w = significant($s);
    return comments_of($s) unless @w;
    # SQL Server's index kinds: Firebird has none to name
    @w = grep { !($_->[0] eq 'word' && $_->[1] =~ /^(NONCLUSTERED|CLUSTERED)$/i) } @w
        if $dialect eq 'sqlserver';
    my @u = map { $_->[0] eq 'word' ? uc $_->[1] : '' } @w;
    my $head = join ' ', grep { $_ ne '' } @u[0 .. ($#u < 3 ? $#u : 3)];

    # The comments stay where Firebird reads them, so a comment that swallows code or a
    # comment's tail left in code shows up in the load.
    for my $i (1 .. $#w) {
        return render(@$s) . ";\n" if "$w[$i - 1][1]$w[$i][1]" eq '*/' && $w[$i][0] eq 'punct';
    }

    if ($dialect eq 'mysql') {
        return '' if $u[0] =~ /^(SET|LOCK|UNLOCK|USE|DROP)$/;
    } elsif ($dialect eq 'postgresql') {
        return '' if $u[0] =~ /^(SET|SELECT|COMMENT|GRANT|REVOKE)$/ || $head =~ /^CREATE EXTENSION/;
        return '' if $u[0] eq 'ALTER' && grep { $_ eq 'OWNER' || $_ eq 'OWNED' } @u;
        return '' if $u[0] eq 'ALTER' && grep({ $_ eq 'COLUMN' } @u) && grep { $_ eq 'DEFAULT' } @u;
        return copy_to_inserts(\@w) if $u[0] eq 'COPY';
        return create_sequence(\@w) if $head =~ /^CREATE SEQUENCE/;
    } elsif ($dialect eq 'sqlserver') {
        return '' if $u[0] eq 'END' && @w == 1;
        return '' if $u[0] eq 'SET' || $u[0] eq 'USE';
        # ALTER TABLE t CHECK CONSTRAINT c: a constraint Firebird checks from the start
        return '' if $u[0] eq 'ALTER' && @u > 4 && $u[3] eq 'CHECK' && $u[4] eq 'CONSTRAINT';
        if ($u[0] eq 'IF') {
            my ($begin) = grep { $u[$_] eq 'BEGIN' } 0 .. $#u;
            return '' unless defined $begin;
            @w = @w[$begin + 1 .. $#w];
            @u = @u[$begin + 1 .. $#u];
            $head = join ' ', grep { defined && $_ ne '' } @u[0 .. ($#u < 3 ? $#u : 3)];
        }
    }
    return create_table(\@w) if $head =~ /^CREATE TABLE/;
    return insert(\@w) if $u[0] eq 'INSERT';
    return alter_table(\@w, \@u) if $u[0] eq 'ALTER';
    return create_index(\@w) if $u[0] eq 'CREATE';
    return render(@$s) . ";\n";
}

# Splits a list of tokens at the commas outside parentheses.
sub split_items {
    my @items = ([]);
    my $depth = 0;
    for my $t (@_) {
        if ($t->[0] eq 'punct') {
            $depth++ if $t->[1] eq '(';
            $depth-- if $t->[1] eq ')';
            if ($t->[1] eq ',' && $depth == 0) {
                push @items, [];
                next;
            }
        }
        push @{$items[-1]}, $t;
    }
    return @items;
}

# The tokens inside the parentheses that open at index $open, and the index after them.
sub parenthesized {
    my ($w, $open) = @_;
    my $depth = 0;
    for my $i ($open .. $#$w) {
        next unless $w->[$i][0] eq 'punct';
        $depth++ if $w->[$i][1] eq '(';
        $depth-- if $w->[$i][1] eq ')';
        return ([@$w[$open + 1 .. $i - 1]], $i + 1) if $depth == 0;
    }
    die "unbalanced parentheses\n";
}

# A column list: names only (a MySQL key's prefix length such as (191) goes).
sub column_list {
    my @names;
    for my $item (split_items(@_)) {
        my @t = grep { $_->[0] ne 'punct' } @$item;
        push @names, render_name($t[0]) if @t;
    }
    return '(' . join(', ', @names) . ')';
}

sub first_open { my ($w) = @_; return (grep { $w->[$_][1] eq '(' && $w->[$_][0] eq 'punct' } 0 .. $#$w)[0] }

sub create_table {
    my ($w) = @_;
    my $open = first_open($w);
    my ($body) = parenthesized($w, $open);
    my $table = render(@$w[2 .. $open - 1]);
    my (@items, @indexes, %constraint_names);
    my @raw = split_items(@$body);
    for my $item (@raw) {
        my @t = @$item;
        $constraint_names{stored_name($t[1])} = 1 if @t > 1 && uc $t[0][1] eq 'CONSTRAINT';
    }
    for my $item (@raw) {
        my @t = @$item;
        next unless @t;
        my $k = $t[0][0] eq 'word' ? uc $t[0][1] : '';
        my $k2 = @t > 1 && $t[1][0] eq 'word' ? uc $t[1][1] : '';
        if ($k eq 'PRIMARY' || $k eq 'CHECK' || $k eq 'FOREIGN') {
            push @items, key_item(\@t);
        } elsif ($k eq 'CONSTRAINT' && $dialect eq 'mysql' && @t > 2 && uc $t[2][1] eq 'FOREIGN') {
            # A dump made with FOREIGN_KEY_CHECKS=0 may refer to a table it creates later.
            push @deferred, "ALTER TABLE $table ADD CONSTRAINT " . render_token($t[1]) . ' '
                . key_item([@t[2 .. $#t]]) . ";\n";
        } elsif ($k eq 'CONSTRAINT') {
            push @items, 'CONSTRAINT ' . render_token($t[1]) . ' ' . key_item([@t[2 .. $#t]]);
        } elsif ($k eq 'UNIQUE' && ($k2 eq 'KEY' || $k2 eq 'INDEX') && $t[2][1] ne '(') {
            my ($cols) = parenthesized(\@t, 3);
            push @items, 'CONSTRAINT ' . render_token($t[2]) . ' UNIQUE ' . column_list(@$cols);
        } elsif ($k eq 'UNIQUE') {
            push @items, key_item(\@t);
        } elsif (($k eq 'KEY' || $k eq 'INDEX') && $t[1][1] ne '(') {
            # A foreign key makes its own index of the same name in Firebird.
            next if $constraint_names{stored_name($t[1])};
            my ($cols) = parenthesized(\@t, 2);
            push @indexes, 'CREATE INDEX ' . render_token($t[1]) . " ON $table " . column_list(@$cols) . ";\n";
        } else {
            push @items, render_name($t[0]) . ' ' . column_type([@t[1 .. $#t]]);
        }
    }
    return "CREATE TABLE $table (\n    " . join(",\n    ", @items) . "\n);\n" . join '', @indexes;
}

sub key_item {
    my ($t) = @_;
    my @t = @$t;
    my @parts;
    for (my $i = 0; $i <= $#t; $i++) {
        last if $t[$i][0] eq 'word' && uc $t[$i][1] eq 'DEFERRABLE';
        # SQL Server's storage options: WITH (PAD_INDEX = OFF, ...) ON [PRIMARY]
        last if $dialect eq 'sqlserver' && $t[$i][0] eq 'word' && uc $t[$i][1] eq 'WITH';
        if ($t[$i][1] eq '(' && $t[$i][0] eq 'punct' && $i > 0 && uc($t[$i - 1][1]) =~ /^(KEY|UNIQUE)$/) {
            my ($cols, $next) = parenthesized(\@t, $i);
            push @parts, ['word', column_list(@$cols)];
            $i = $next - 1;
            next;
        }
        push @parts, $t[$i];
    }
    return spaced(@parts);
}

# Maps a column's type to Firebird's; the rest of the definition (NULL, DEFAULT ...) stays,
# without the options Firebird lacks. String literals are kept aside while the text is edited.
sub column_type {
    my ($t) = @_;
    # SQL Server's tools write the type as a name: [nvarchar](40)
    $t = [['word', $t->[0][1]], @$t[1 .. $#$t]] if $dialect eq 'sqlserver' && @$t && $t->[0][0] eq 'name';
    my @strings;
    my $s = spaced(map { $_->[0] eq 'string' ? do { push @strings, $_; ['word', "\x00$#strings\x00"] } : $_ } @$t);
    my $identity;
    if ($dialect eq 'mysql') {
        $s =~ s/\b(?:tiny|small)int(?:\s*\(\d+\))?(?:\s+unsigned)?/SMALLINT/ig;
        $s =~ s/\b(?:medium)?int(?:\s*\(\d+\))?(?:\s+unsigned)?/INTEGER/ig;
        $s =~ s/\bbigint(?:\s*\(\d+\))?(?:\s+unsigned)?/BIGINT/ig;
        $s =~ s/\b(?:long|medium|tiny)?text\b/BLOB SUB_TYPE TEXT/ig;
        $s =~ s/\b(?:long|medium|tiny)?blob\b/BLOB/ig;
        # Firebird keeps four decimals of a second; the dumps write six.
        $s =~ s/\b(?:datetime|timestamp)(?:\s*\(\d\))?/VARCHAR(32)/ig;
        $s =~ s/\bdouble\b(?!\s+precision)/DOUBLE PRECISION/ig;
        $identity = $s =~ s/\s*\bAUTO_INCREMENT\b//ig;
        $s =~ s/\s*\bCHARACTER SET\s+\S+//ig;
        $s =~ s/\s*\bCOLLATE\s+\S+//ig;
        $s =~ s/\s*\bON UPDATE\s+\S+//ig;
        # A column's comment is documentation Firebird keeps elsewhere (COMMENT ON).
        $s =~ s/\s*\bCOMMENT\s+\x00\d+\x00//ig;
    } elsif ($dialect eq 'postgresql') {
        $s =~ s/\s*::\s*[A-Za-z_ ]+?(\[\])?(?=\s+(?:NOT|NULL|DEFAULT|CHECK|,)\b|\s*$|\))//g;
        $s =~ s/\bcharacter varying\s*(\(\d+\))/VARCHAR$1/ig;
        $s =~ s/\bcharacter varying\b/VARCHAR(255)/ig;
        $s =~ s/\b\w+\s*\[\]/VARCHAR(255)/g;
        $s =~ s/\btimestamp(?:\s*\(\d\))?\s+with(?:out)? time zone/TIMESTAMP/ig;
        $s =~ s/\b(?:text|jsonb?|bytea)\b/BLOB SUB_TYPE TEXT/ig;
        $s =~ s/\buuid\b/CHAR(36)/ig;
    } else {
        $s =~ s/\bn?varchar\s*\(\s*max\s*\)/BLOB SUB_TYPE TEXT/ig;
        $s =~ s/\bnvarchar\b/VARCHAR/ig;
        $s =~ s/\bntext\b/BLOB SUB_TYPE TEXT/ig;
        $s =~ s/\bimage\b/BLOB/ig;
        $s =~ s/\bnchar\b/CHAR/ig;
        $s =~ s/\bdatetime2?(?:\s*\(\d\))?/TIMESTAMP/ig;
        $s =~ s/\bbit\b/SMALLINT/ig;
        $s =~ s/\bint\b/INTEGER/ig;
        $s =~ s/\buniqueidentifier\b/CHAR(36)/ig;
        $identity = $s =~ s/\s*\bIDENTITY(?:\s*\(\s*\d+\s*,\s*\d+\s*\))?//ig;
    }
    # Firebird takes NOT NULL and DEFAULT NULL, but not a bare NULL.
    $s =~ s/\b(NOT|DEFAULT)\s+NULL\b/$1\x01NULL/ig;
    $s =~ s/\s*(?<!\x01)\bNULL\b//ig;
    $s =~ s/^(\w+)/$1 GENERATED BY DEFAULT AS IDENTITY/ if $identity;
    # Firebird wants the default before the constraints.
    $s =~ s/\b(NOT\x01NULL)\s+(DEFAULT\s+(?:\([^)]*\)+|\S+))/$2 $1/ig;
    $s =~ s/\x01/ /g;
    $s =~ s/\x00(\d+)\x00/render_token($strings[$1])/ge;
    return $s;
}

sub insert {
    my ($w) = @_;
    # SQL Server takes INSERT t (...) without INTO; Firebird does not.
    $w = [$w->[0], ['word', 'INTO'], @$w[1 .. $#$w]] if @$w > 1 && uc $w->[1][1] ne 'INTO';
    my ($values) = grep { $w->[$_][0] eq 'word' && uc $w->[$_][1] eq 'VALUES' } 0 .. $#$w;
    return spaced(@$w) . ";\n" unless defined $values;
    my $into = '';
    for (my $i = 0; $i < $values; $i++) {
        if ($w->[$i][1] eq '(' && $w->[$i][0] eq 'punct') {
            my ($cols, $next) = parenthesized($w, $i);
            $into .= ' ' . column_list(@$cols);
            $i = $next - 1;
            next;
        }
        $into .= ' ' . render_token($w->[$i]);
    }
    $into =~ s/^ //;
    my $out = '';
    for my $row (split_items(@$w[$values + 1 .. $#$w])) {
        $out .= "$into VALUES " . render(grep { $_->[0] ne 'ws' } @$row) . ";\n";
    }
    # Firebird will not alter a table that an open transaction wrote to.
    return "$out" . "COMMIT;\n";
}

sub alter_table {
    my ($w, $u) = @_;
    if ($dialect eq 'postgresql') {
        # An excerpt of a dump may refer to tables outside it.
        my ($ref) = grep { $u->[$_] eq 'REFERENCES' } 0 .. $#$u;
        return '' if defined $ref && !$tables{stored_name($w->[$ref + 1])};
        $w = [grep { !($_->[0] eq 'word' && uc $_->[1] eq 'ONLY') } @$w];
    }
    # SQL Server's WITH CHECK or WITH NOCHECK before ADD: Firebird checks a new constraint anyway.
    if ($dialect eq 'sqlserver') {
        for my $i (0 .. $#$w - 2) {
            next unless uc $w->[$i][1] eq 'WITH' && $w->[$i + 1][1] =~ /^(CHECK|NOCHECK)$/i
                && uc $w->[$i + 2][1] eq 'ADD';
            $w = [@$w[0 .. $i - 1], @$w[$i + 2 .. $#$w]];
            last;
        }
    }
    my ($add) = grep { $w->[$_][0] eq 'word' && uc $w->[$_][1] eq 'ADD' } 0 .. $#$w;
    return spaced(@$w) . ";\n" unless defined $add;
    return spaced(@$w[0 .. $add]) . ' ' . key_item([@$w[$add + 1 .. $#$w]]) . ";\n";
}

sub create_index {
    my ($w) = @_;
    my @t = grep { !($_->[0] eq 'word' && $_->[1] =~ /^(USING|btree|NONCLUSTERED|CLUSTERED)$/i) } @$w;
    my $open = first_open(\@t);
    return spaced(@t) . ";\n" unless defined $open;
    my ($cols) = parenthesized(\@t, $open);
    return spaced(@t[0 .. $open - 1]) . ' ' . column_list(@$cols) . ";\n";
}

sub create_sequence {
    my ($w) = @_;
    my $s = 'CREATE SEQUENCE ' . render_token($w->[2]);
    for my $i (3 .. $#$w - 2) {
        my $k = uc "$w->[$i][1] $w->[$i + 1][1]";
        $s .= " $k $w->[$i + 2][1]" if $k eq 'START WITH' || $k eq 'INCREMENT BY';
    }
    return "$s;\n";
}

# COPY t (a, b) FROM stdin; with its rows becomes one INSERT a row.
sub copy_to_inserts {
    my ($w) = @_;
    my $open = first_open($w);
    my ($cols) = parenthesized($w, $open);
    my $table = render(@$w[1 .. $open - 1]);
    my $columns = column_list(@$cols);
    my ($data) = map { $_->[1] } grep { $_->[0] eq 'data' } @tokens[index_of_copy($w) .. $#tokens];
    my $out = '';
    for my $line (split /\n/, $data // '') {
        last if $line eq '\\.';
        my @values = map {
            if ($_ eq '\\N') {
                'NULL';
            } else {
                (my $v = $_) =~ s/\\(.)/$1 eq 't' ? "\t" : $1 eq 'n' ? "\n" : $1/ge;
                $v =~ s/'/''/g;
                "'$v'";
            }
        } split /\t/, $line, -1;
        $out .= "INSERT INTO $table $columns VALUES (" . join(', ', @values) . ");\n";
    }
    return "$out" . "COMMIT;\n";
}

sub index_of_copy {
    my ($w) = @_;
    for my $i (0 .. $#tokens) { return $i if $tokens[$i] == $w->[0] }
    return 0;
}
