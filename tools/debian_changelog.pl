#!/usr/bin/perl
# Writes the Debian changelog of this native package from CHANGELOG.md (Keep
# a Changelog): one entry per released version, newest first, signed by the
# maintainer of debian/control at midnight UTC of the release day, each
# "- " item a "  * " item, each "### " heading a "  [ heading ]" line, and
# a paragraph of the entry's own an indented paragraph. The words are those
# of CHANGELOG.md, every character kept, less Markdown's backslash escapes
# and link syntax; lines are filled to 78 columns. [Unreleased] is left out:
# no package holds it.
#
#   tools/debian_changelog.pl CHANGELOG.md debian/control > debian/changelog
#
# Only perl-base (essential on Debian) is needed.
use strict;
use warnings;
use POSIX qw(strftime setlocale LC_TIME);

@ARGV == 2 or die "usage: $0 CHANGELOG.md debian/control\n";
my ($markdown, $control) = @ARGV;
binmode STDOUT, ':utf8';
setlocale(LC_TIME, 'C');

my ($source, $maintainer);
open my $fields, '<:utf8', $control or die "$control: $!\n";
while (<$fields>) {
    $source = $1 if /^Source:\s*(\S+)/;
    $maintainer = $1 if /^Maintainer:\s*(.+?)\s*$/;
    last if /^$/;
}
close $fields;
defined $source && defined $maintainer or die "$control has no Source or Maintainer field\n";

# Markdown's inline syntax as plain text: [text](address) as "text
# (address)", and a backslash-escaped character as itself.
sub plain {
    my ($text) = @_;
    $text =~ s/\[([^\]]*)\]\(([^)]*)\)/$1 ($2)/g;
    $text =~ s/\\([!-\/:-@\[-`{-~])/$1/g;
    return $text;
}

# One paragraph filled to 78 columns: `lead` starts the first line, blanks
# as wide as `lead` the others.
sub filled {
    my ($text, $lead) = @_;
    my $indent = ' ' x length $lead;
    my ($line, @lines) = ($lead);
    for my $word (split ' ', plain($text)) {
        if ($line =~ /\S$/ && length("$line $word") > 78) {
            push @lines, $line;
            $line = $indent . $word;
        } else {
            $line .= ($line =~ /\S$/ ? ' ' : '') . $word;
        }
    }
    return join('', map { "$_\n" } @lines, $line);
}

my @entries;     # [version, date, [blocks]]
my $entry;       # the release being read, or undef outside one
my ($text, $lead) = ('', '');
sub finish_paragraph {
    push @{$entry->[2]}, filled($text, $lead) if $entry && $text ne '';
    $text = '';
}

open my $in, '<:utf8', $markdown or die "$markdown: $!\n";
while (my $line = <$in>) {
    chomp $line;
    if ($line =~ /^## \[(\d+\.\d+\.\d+)\] - (\d{4})-(\d\d)-(\d\d)$/) {
        finish_paragraph();
        $entry = [$1, [$2, $3, $4], []];
        push @entries, $entry;
    } elsif ($line =~ /^## /) {
        finish_paragraph();
        undef $entry;
    } elsif (!$entry) {
        next;
    } elsif ($line =~ /^### (.*)$/) {
        finish_paragraph();
        push @{$entry->[2]}, '  [ ' . plain($1) . " ]\n";
    } elsif ($line =~ /^- (.*)$/) {
        finish_paragraph();
        ($text, $lead) = ($1, '  * ');
    } elsif ($line =~ /^\s*$/) {
        finish_paragraph();
    } elsif ($text eq '') {
        ($text, $lead) = ($line, '  ');
    } else {
        $text .= " $line";
    }
}
finish_paragraph();
close $in;
@entries or die "$markdown has no released version\n";

my @out;
for my $e (@entries) {
    my ($version, $day, $blocks) = @$e;
    my ($year, $month, $mday) = @$day;
    my $date = strftime('%a, %d %b %Y 00:00:00 +0000', 0, 0, 0, $mday, $month - 1, $year - 1900);
    # A heading or a paragraph of its own opens a group; items follow their
    # heading without a blank line between them.
    my $body = '';
    for my $block (@$blocks) {
        $body .= "\n" if $body ne '' && $block !~ /^  \* /;
        $body .= $block;
    }
    push @out, "$source ($version) unstable; urgency=medium\n\n$body\n -- $maintainer  $date\n";
}
print join("\n", @out);
