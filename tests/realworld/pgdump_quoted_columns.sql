--
-- PostgreSQL database dump
--

-- Dumped from database version 9.5.2
-- Dumped by pg_dump version 9.6.2

-- Started on 2017-07-31 10:59:06 EAT

SET statement_timeout = 0;
SET lock_timeout = 0;
SET idle_in_transaction_session_timeout = 0;
SET client_encoding = 'UTF8';
SET standard_conforming_strings = on;
SET check_function_bodies = false;
SET client_min_messages = warning;
SET row_security = off;

SET search_path = public, pg_catalog;

SET default_tablespace = '';

SET default_with_oids = false;

--
-- TOC entry 218 (class 1259 OID 17857)
-- Name: knowledgeofhivpreventionmethods_sex; Type: TABLE; Schema: public; Owner: hurumap_ke
--

CREATE TABLE knowledgeofhivpreventionmethods_sex (
    geo_level character varying(15) NOT NULL,
    geo_code character varying(10) NOT NULL,
    "knowledge of hiv prevention methods" character varying(128) NOT NULL,
    sex character varying(15) NOT NULL,
    total double precision NOT NULL
);


ALTER TABLE knowledgeofhivpreventionmethods_sex OWNER TO hurumap_ke;

--
-- TOC entry 3177 (class 0 OID 17857)
-- Dependencies: 218
-- Data for Name: knowledgeofhivpreventionmethods_sex; Type: TABLE DATA; Schema: public; Owner: hurumap_ke
--

COPY knowledgeofhivpreventionmethods_sex (geo_level, geo_code, "knowledge of hiv prevention methods", sex, total) FROM stdin;
county	1	using condoms	female	85.4000000000000057
county	1	using condoms	male	96.9000000000000057
county	1	being faithful	female	94.2000000000000028
county	1	being faithful	male	98.9000000000000057
county	1	both	female	82.5
county	1	both	male	96.4000000000000057
county	2	using condoms	female	62.1000000000000014
county	2	using condoms	male	70.9000000000000057
county	2	being faithful	female	65.2999999999999972
county	2	being faithful	male	89.5
county	2	both	female	56
county	2	both	male	67.2000000000000028
country	KE	using condoms	female	79.7999999999999972
country	KE	using condoms	male	87.5999999999999943
country	KE	being faithful	female	91.5999999999999943
country	KE	being faithful	male	94.2000000000000028
country	KE	both	female	76.5999999999999943
country	KE	both	male	84.7999999999999972
\.


--
-- TOC entry 3062 (class 2606 OID 18005)
-- Name: knowledgeofhivpreventionmethods_sex knowledgeofhivpreventionmethods_sex_pkey; Type: CONSTRAINT; Schema: public; Owner: hurumap_ke
--

ALTER TABLE ONLY knowledgeofhivpreventionmethods_sex
    ADD CONSTRAINT knowledgeofhivpreventionmethods_sex_pkey PRIMARY KEY (geo_level, geo_code, "knowledge of hiv prevention methods", sex, total);


-- Completed on 2017-07-31 10:59:25 EAT

--
-- PostgreSQL database dump complete
--

